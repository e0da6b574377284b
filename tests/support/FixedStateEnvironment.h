#pragma once

#include "StateEnvironment.h"

/** A clock, host and user that stay as the test sets them. */
class FixedStateEnvironment : public juce::StateEnvironment
{
public:
    juce::String timestamp = "2025-01-15T18:04:09Z";
    juce::String hostPath = "/Applications/HostApp.app/Contents/MacOS/HostApp";
    juce::String userName = "Studio User";

    juce::String utcTimestamp() const override { return timestamp; }
    juce::String hostExecutablePath() const override { return hostPath; }
    juce::String userFullName() const override { return userName; }
};
