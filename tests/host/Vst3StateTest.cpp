#include "support/DocumentInHostState.h"
#include "support/PluginUnderTest.h"

#include <gmock/gmock.h>

#include <string>

namespace
{

TEST (Vst3State, TheComponentStateFollowsTheDocumentWithTheWrappersBypassRecord)
{
    PluginUnderTest plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    ASSERT_TRUE (plugin.prepare());
    plugin.processSilence (1);

    const auto state = plugin.getComponentState();
    const auto documentSize = documentInVst3ComponentState (state).getSize();
    ASSERT_GT (documentSize, 9u);
    ASSERT_LE (documentSize, state.getSize());

    // JUCE's VST3 wrapper appends the bypass state it keeps for the host, marked at its end.
    const auto* bytes = static_cast<const char*> (state.getData());
    EXPECT_THAT (std::string (bytes + documentSize, state.getSize() - documentSize), testing::EndsWith ("JUCEPrivateData"));
}

} // namespace
