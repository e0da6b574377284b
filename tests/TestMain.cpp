/*
 * Runs the GoogleMock tests while JUCE stays initialised around them.
 */
#include <juce_events/juce_events.h>

#include <gmock/gmock.h>

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleMock (&argc, argv);
    return RUN_ALL_TESTS();
}
