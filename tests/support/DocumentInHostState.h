#pragma once

#include <juce_core/juce_core.h>

#include <string>

/*  The plug-in's document, the same in every format, and where each format's host keeps it
    for a project. The document is the state block: "VC2!", its text's length, the settings'
    XML text, a 0.
*/

/** The XML text of the state block at the start of the bytes, or empty if there is none. */
std::string settingsTextOf (const juce::MemoryBlock& stateBlock);

/** The document at the start of a VST3 component's state, which JUCE's VST3 wrapper follows
    with what it keeps for its bypass.
*/
juce::MemoryBlock documentInVst3ComponentState (const juce::MemoryBlock& componentState);

/** What JUCE's VST3 host restores a project from, holding only the component's state. */
juce::MemoryBlock vst3StateWithDocument (const juce::MemoryBlock& document);

/*  JUCE's LV2 host saves lilv's Turtle of the plug-in's state, in which JUCE's LV2 wrapper
    keeps the document as one string, in JUCE's base-64 form, under a key of the plug-in's.
*/
juce::MemoryBlock documentInLv2State (const juce::MemoryBlock& lv2State);

/** The LV2 state with its document replaced. */
juce::MemoryBlock lv2StateWithDocument (const juce::MemoryBlock& lv2State, const juce::MemoryBlock& document);
