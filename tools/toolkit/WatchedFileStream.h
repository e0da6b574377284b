#pragma once

#include <juce_core/juce_core.h>

/** A file stream that watches how a reader uses it. It notes when the reader asks whether
    the data is over once it is: a FLAC decoder asks only when it needs more bytes, so the
    question at the end means that it has run out, and the reader then hands back silence
    for what it could not decode. And it stops a reader that goes round without reading:
    JUCE's readers loop until their reads bring the frames they want, so a frame size that
    their buffer cannot hold, or a read error, would keep them spinning for good.
*/
class WatchedFileStream final : public juce::InputStream
{
public:
    explicit WatchedFileStream (const juce::File& file);

    const juce::FileInputStream& getSource() const noexcept   { return source; }

    bool hasRunOut() const noexcept          { return ranOut; }
    void forgetRunningOut() noexcept         { ranOut = false; }

    juce::int64 getTotalLength() override    { return source.getTotalLength(); }
    juce::int64 getPosition() override       { return source.getPosition(); }
    bool setPosition (juce::int64 position) override  { return source.setPosition (position); }
    bool isExhausted() override;

    /** Throws a ToolError naming the file once reads have stopped bringing data, other
        than at the file's end.
    */
    int read (void* destination, int maxBytes) override;

private:
    juce::FileInputStream source;
    bool ranOut = false;
    int readsWithoutData = 0;
};
