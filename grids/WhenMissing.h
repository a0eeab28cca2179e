#pragma once

// What a grid's lookup of a per-date object does when there is none yet.
enum class WhenMissing {
    Create,
    AnswerNothing,
};
