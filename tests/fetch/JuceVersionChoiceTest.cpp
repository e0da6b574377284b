// Which of Debian's juce source packages the fetch takes, read from a source index written
// here in apt's format, as the archive would offer it after a new revision or point release.

#include "support/ShellRun.h"

#include <gmock/gmock.h>

namespace
{

const juce::String pinned = "8.0.6+ds-2";

struct VersionChoiceCase
{
    const char* name;
    juce::StringArray offered;   // "package version" pairs, one stanza each
    const char* fetched;         // empty where the fetch fails
    const char* note;            // what the terminal shows, beside the version
};

juce::String sourceIndex (const juce::StringArray& offered)
{
    juce::String index;

    for (const auto& entry : offered)
        index << "Package: " << entry.upToFirstOccurrenceOf (" ", false, false) << "\n"
              << "Binary: " << entry.upToFirstOccurrenceOf (" ", false, false) << "-modules-source\n"
              << "Version: " << entry.fromFirstOccurrenceOf (" ", false, false) << "\n"
              << "Format: 3.0 (quilt)\n\n";

    return index;
}

class JuceVersionChoice : public testing::TestWithParam<VersionChoiceCase> {};

TEST_P (JuceVersionChoice, TakesThePinnedRevisionElseTheNewestOfItsSeries)
{
    const juce::TemporaryFile index (".sources");
    const juce::TemporaryFile note (".txt");
    ASSERT_TRUE (index.getFile().replaceWithText (sourceIndex (GetParam().offered), false, false, "\n"));

    // The version alone on standard output, which the fetch reads; notes on standard error.
    const auto run = runToEnd ({ "/bin/sh", "-c", "\"$0\" \"$@\" 2>\"" + note.getFile().getFullPathName() + "\"",
                                 KELVARO_PICK_JUCE_VERSION, pinned, "trixie", index.getFile().getFullPathName() },
                               30000);
    ASSERT_TRUE (run.finished);

    const juce::String fetched (GetParam().fetched);
    EXPECT_EQ (run.exitStatus, fetched.isEmpty() ? 1 : 0);
    EXPECT_EQ (run.output.trim(), fetched);
    EXPECT_EQ (note.getFile().loadFileAsString().trim(), juce::String (GetParam().note));
}

INSTANTIATE_TEST_SUITE_P (SourceIndex, JuceVersionChoice, testing::Values (
    VersionChoiceCase { "PinnedAmongOthers", { "juce 8.0.7+ds-1", "juce 8.0.6+ds-2", "juce 8.0.6+ds-3" },
                        "8.0.6+ds-2", "" },
    VersionChoiceCase { "PinnedReplacedByANewRevision", { "juce 8.0.6+ds-3" },
                        "8.0.6+ds-3", "fetch-juce: trixie no longer offers juce 8.0.6+ds-2; taking 8.0.6+ds-3, the newest 8.0.x it has." },
    VersionChoiceCase { "PointReleasesCountAsNumbers", { "juce 8.0.9+ds-1", "juce 8.0.10+ds-1", "juce 8.0.10~rc1+ds-1" },
                        "8.0.10+ds-1", "fetch-juce: trixie no longer offers juce 8.0.6+ds-2; taking 8.0.10+ds-1, the newest 8.0.x it has." },
    VersionChoiceCase { "OtherSeriesAndPackagesLeftAside", { "juce 8.1.0+ds-1", "juce 9.0.0+ds-1", "juce 8.00.1", "other 8.0.99", "juce 8.0.7+ds-1" },
                        "8.0.7+ds-1", "fetch-juce: trixie no longer offers juce 8.0.6+ds-2; taking 8.0.7+ds-1, the newest 8.0.x it has." },
    VersionChoiceCase { "NoneOfTheSeries", { "juce 8.1.0+ds-1", "juce 7.0.12+ds-1" },
                        "", "fetch-juce: trixie offers no juce 8.0.x (it has: 7.0.12+ds-1 8.1.0+ds-1).\n"
                            "Pass your own JUCE 8.0 tree instead: JUCE_DIR=/path/to/JUCE" },
    VersionChoiceCase { "EmptyIndex", {},
                        "", "fetch-juce: trixie offers no juce 8.0.x (it has: none).\n"
                            "Pass your own JUCE 8.0 tree instead: JUCE_DIR=/path/to/JUCE" }),
    [] (const auto& info) { return std::string (info.param.name); });

} // namespace
