#pragma once

#include <juce_core/juce_core.h>

/** A file stream that notes when its reader asks whether the data is over once it is.
    A FLAC decoder asks only when it needs more bytes, so the question at the end means
    that it has run out: the reader then hands back silence for what it could not decode.
*/
class EndWatchingStream final : public juce::InputStream
{
public:
    explicit EndWatchingStream (const juce::File& file) : source (file) {}

    const juce::FileInputStream& getSource() const noexcept   { return source; }

    bool hasRunOut() const noexcept          { return ranOut; }
    void forgetRunningOut() noexcept         { ranOut = false; }

    juce::int64 getTotalLength() override    { return source.getTotalLength(); }
    juce::int64 getPosition() override       { return source.getPosition(); }
    bool setPosition (juce::int64 position) override  { return source.setPosition (position); }
    int read (void* destination, int maxBytes) override  { return source.read (destination, maxBytes); }

    bool isExhausted() override
    {
        const auto exhausted = source.isExhausted();
        ranOut = ranOut || exhausted;
        return exhausted;
    }

private:
    juce::FileInputStream source;
    bool ranOut = false;
};
