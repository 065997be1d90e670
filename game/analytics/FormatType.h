#pragma once
// What kind of text the analytics normalisation is preparing; each kind has its
// own character limit.
enum class FormatType : int {
    EventName = 0,
    EventParameterName = 1,
    EventParameterValue = 2,
    UserPropertyName = 3,
    UserPropertyValue = 4,
};
