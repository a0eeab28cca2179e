#pragma once

// What a harness tells of each input once its reader has answered: whether
// the reader took it (read it as what it claims to be) or refused it. The
// suite's replay counts both and fails when the reader took none of the
// seeds: a harness that no longer hands its input to its reader, or seeds
// that no longer get past the reader's first look, would pass otherwise.
// The fuzzer counts nothing: there the replay's counter is not linked.
extern "C" __attribute__((weak)) void orvaneFuzzReaderAnswered(int took);

// The harness's return value, after telling the replay.
inline int readerTook(bool took)
{
    if (orvaneFuzzReaderAnswered)
        orvaneFuzzReaderAnswered(took ? 1 : 0);
    return 0;
}
