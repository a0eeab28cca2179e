#pragma once

#include <system_error>

// What a file-system utility function answers: 0 when it did what was asked,
// else the negative code the older toolbox gave that failure, so that code
// written against those numbers (and logs that print them) reads the same.
enum class FSResult : int {
    NoError = 0,
    VolumeFull = -34,
    NoSuchVolume = -35,
    IOError = -36,
    BadName = -37, // not one name component, or too long
    EndOfFile = -39,
    FileNotFound = -43,
    VolumeSoftwareLocked = -44,
    ObjectLocked = -45,
    VolumeHardwareLocked = -46,
    Busy = -47, // in use, or a folder that is not empty
    DuplicateName = -48,
    ParameterError = -50, // an out argument or a needed argument missing
    PermissionDenied = -54,
    NotADirectory = -120,
    NotAFile = -1302,
    DifferentVolume = -1303,
};

// The code for a failed system call's errno (0 answers NoError): a read-only
// file system counts as a software-locked volume, anything without a code of
// its own as an I/O error.
FSResult fsResultFromErrno(int error);
FSResult fsResultFromError(const std::error_code &error);
