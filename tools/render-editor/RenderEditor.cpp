// Paints the editor, as a freshly opened window shows it, into a PNG file.
//   render-editor <file.png>

#include "PluginEditor.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        // Exit code 2 means wrong usage, and 1 a picture that could not be written.
        std::cerr << "usage: render-editor <file.png>\n";
        return 2;
    }

    // Must be created before the processor and editor and outlive them, as JUCE's GUI classes need
    // its set-up.
    const juce::ScopedJuceInitialiser_GUI juce;

    KelvaroAudioProcessor processor;
    ZantherAudioProcessorEditor editor (processor);
    const auto picture = editor.createComponentSnapshot (editor.getLocalBounds());

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    // FileOutputStream appends to an existing file, so an old picture has to go first.
    file.deleteFile();

    juce::FileOutputStream stream (file);

    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, stream))
    {
        std::cerr << "render-editor: cannot write " << argv[1] << "\n";
        return 1;
    }

    return 0;
}
