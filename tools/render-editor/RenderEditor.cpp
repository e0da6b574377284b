// Paints the editor, as a freshly opened window shows it, into a PNG file, at a scale of
// device pixels to the editor's units (1 unless given).
//   render-editor <file.png> [scale]

#include "PluginEditor.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::cerr << "usage: render-editor <file.png> [scale]\n";
        return 2;
    }

    const auto scale = argc == 3 ? juce::String (argv[2]).getFloatValue() : 1.0f;

    if (scale <= 0.0f)
    {
        std::cerr << "render-editor: the scale must be a number above 0, not " << argv[2] << "\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;

    KelvaroAudioProcessor processor;
    ZantherAudioProcessorEditor editor (processor);
    const auto picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    file.deleteFile();

    juce::FileOutputStream stream (file);

    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, stream))
    {
        std::cerr << "render-editor: cannot write " << argv[1] << "\n";
        return 1;
    }

    return 0;
}
