#pragma once

#include <juce_core/juce_core.h>

#include <stdexcept>

/** A failure that ends a tool with a message for its user. A usage error is a command
    line the tool cannot run; any other failure happened while running it.
*/
class ToolError : public std::runtime_error
{
public:
    enum class Kind
    {
        usage,
        failure
    };

    ToolError (Kind errorKind, const juce::String& message)
        : std::runtime_error (message.toStdString()), kind (errorKind)
    {
    }

    const Kind kind;
};

inline ToolError usageError (const juce::String& message)    { return { ToolError::Kind::usage, message }; }
inline ToolError failure (const juce::String& message)       { return { ToolError::Kind::failure, message }; }

/** A path as the user should read it in a message. */
inline juce::String quoted (const juce::File& file)          { return "'" + file.getFullPathName() + "'"; }
inline juce::String quoted (const juce::String& text)        { return "'" + text + "'"; }
