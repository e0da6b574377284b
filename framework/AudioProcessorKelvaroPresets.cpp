#include "AudioProcessorKelvaro.h"

#include "SettingsBlock.h"

namespace juce
{

namespace
{
    void addDefaultPresetIfEmpty (std::vector<AudioProcessorKelvaro::Preset>& presets)
    {
        if (presets.empty())
            presets.push_back ({ "Default", {} });
    }

    String wrapInSettingsDocument (const String& settingsText)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + String (settingsElementName) + " "
               + settingsText + " />";
    }
}

int AudioProcessorKelvaro::getNumPrograms()
{
    addDefaultPresetIfEmpty (presets);
    return (int) presets.size();
}

int AudioProcessorKelvaro::getCurrentProgram()
{
    return currentProgram;
}

void AudioProcessorKelvaro::setCurrentProgram (int index)
{
    currentProgram = index;

    // Until the audio thread has picked up the last load, a program request is most likely
    // the host re-selecting the program around a state restore; applying it would undo that.
    if (preCalculatePending.load (std::memory_order_relaxed))
        return;

    if (getNumPrograms() < 2 || currentProgram == lastAppliedProgram)
        return;

    lastAppliedProgram = currentProgram;

    if (! isPositiveAndBelow (index, presets.size()))
        return;

    const auto settings = parseXML (wrapInSettingsDocument (presets[(size_t) index].settingsText));

    if (settings == nullptr)
        return;

    copyXmlToBinary (*settings, presetStateBlock);
    setStateInformation (presetStateBlock.getData(), (int) presetStateBlock.getSize());
}

const String AudioProcessorKelvaro::getProgramName (int index)
{
    addDefaultPresetIfEmpty (presets);
    return isPositiveAndBelow (index, presets.size()) ? presets[(size_t) index].name : String();
}

void AudioProcessorKelvaro::changeProgramName (int, const String&)
{
    // Factory presets keep their names.
    addDefaultPresetIfEmpty (presets);
}

void AudioProcessorKelvaro::AddPreset (const char* name, const char* settingsText)
{
    presets.push_back ({ String::fromUTF8 (name), String::fromUTF8 (settingsText) });
}

} // namespace juce
