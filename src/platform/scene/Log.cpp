/*
 * Maps each log level to a lowercase word, anything else to "?".
 */
#include "platform/scene/Log.h"

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}
