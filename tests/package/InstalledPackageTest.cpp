// The Debian package as its users get it: checked by Debian's own tools, installed by dpkg
// into a root of its own (the system's /usr stays untouched and tests can run side by side),
// used there as hosts and users use it, and removed again.

#include "support/RenderTestFiles.h"
#include "support/ToolRuns.h"

#include <gmock/gmock.h>

#include <unistd.h>

namespace
{

// Both the expected Package field and the name by which dpkg removes the package again.
const juce::String packageName = "kelvaro-zanther";
const juce::String lv2Uri = "https://www.kelvaro.com/plugins/zanther";

// Gives a file only if the folder itself holds exactly one package. With none, or with an older
// build beside the new one, the empty File fails the check in SetUp, so no test runs on a package
// picked by chance.
juce::File findPackage()
{
    const auto packages = juce::File (KELVARO_PACKAGE_DIR).findChildFiles (juce::File::findFiles, false, "*.deb");
    return packages.size() == 1 ? packages.getFirst() : juce::File();
}

// env takes leading NAME=value words as variables and the first other word as the program, so the
// variables must come first. They are added to the inherited environment of that one run; the
// test's own stays unchanged.
ProgramRun runWithEnvironment (const juce::StringArray& variables, const juce::File& program, const juce::StringArray& arguments)
{
    auto command = variables;
    command.add (program.getFullPathName());
    command.addArray (arguments);
    return runProgram (juce::File ("/usr/bin/env"), command);
}

// Lists files at any depth, relative to the folder and in no fixed order, so callers compare
// without order. Directories are not listed: a tree of empty folders gives an empty list.
std::vector<std::string> listFilesBelow (const juce::File& folder)
{
    std::vector<std::string> paths;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
        paths.push_back (entry.getFile().getRelativePathFrom (folder).toStdString());

    return paths;
}

//==============================================================================
class PackageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        package = findPackage();
        ASSERT_TRUE (package.existsAsFile()) << "expected one package in " << KELVARO_PACKAGE_DIR;
    }

    // Asked for a single field, dpkg-deb prints its value without the name; trim() drops the
    // line's end. The check is an EXPECT because GoogleTest's fatal assertions can't be used in a
    // function that returns a value.
    juce::String readField (const juce::String& field) const
    {
        const auto run = runProgram (juce::File ("/usr/bin/dpkg-deb"), { "--field", package.getFullPathName(), field });
        EXPECT_EQ (run.exitCode, 0) << run.output;
        return run.output.trim();
    }

    juce::File package;
};

/** The package installed into a scratch root with its own dpkg database. The database knows
    none of the system's packages, so dependencies are checked from the control fields instead.
*/
class InstalledPackageTest : public PackageTest
{
protected:
    void SetUp() override
    {
        PackageTest::SetUp();

        if (geteuid() != 0)
            GTEST_SKIP() << "dpkg installs files as their owner, root, so this test runs as root only";

        // The least that dpkg needs as a database. The empty status file says that no package is
        // installed, and createDirectory() makes the parent folders too.
        const auto database = root / "var/lib/dpkg";
        ASSERT_TRUE (database.getChildFile ("info").createDirectory());
        ASSERT_TRUE (database.getChildFile ("updates").createDirectory());
        ASSERT_TRUE (database.getChildFile ("status").create());

        // With an empty database each dependency counts as missing; --force-depends turns that
        // from an error into a warning.
        const auto run = dpkg ({ "--force-depends", "--install", package.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
    }

    // --root moves both the installed files and the database below the scratch folder. Without it
    // these commands would change the system's own packages.
    ProgramRun dpkg (const juce::StringArray& arguments) const
    {
        juce::StringArray command { "--root=" + root.getFolder().getFullPathName() };
        command.addArray (arguments);
        return runProgram (juce::File ("/usr/bin/dpkg"), command);
    }

    juce::File installed (const juce::String& path) const   { return root / path; }

    // Belongs to the fixture, so each test installs into a folder of its own and the removal test
    // takes nothing away from the others.
    ScratchFolder root;
};

//==============================================================================
TEST_F (PackageTest, LintianFindsNoError)
{
    // A display limit of 0 shows every occurrence of a tag, so the searches below see the full
    // output. The exit code tells of errors only; tags about the manual page are looked for by
    // name, so that they fail the test at a lower severity too.
    const auto run = runProgram (juce::File ("/usr/bin/lintian"), { "--fail-on", "error", "--tag-display-limit", "0", package.getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_THAT (run.output.toStdString(), testing::Not (testing::HasSubstr ("E: "))) << run.output;
    EXPECT_THAT (run.output.toStdString(), testing::Not (testing::AnyOf (testing::HasSubstr ("manpage"), testing::HasSubstr ("manual-page"))))
        << run.output;
}

TEST_F (PackageTest, ControlFieldsDescribeIt)
{
    EXPECT_EQ (readField ("Package"), packageName);
    EXPECT_EQ (readField ("Section"), "sound");
    // MatchesRegex has to match the whole field: a name, a space and an address in angle brackets.
    EXPECT_THAT (readField ("Maintainer").toStdString(), testing::MatchesRegex (".+ <.+@.+>"));
    EXPECT_THAT (readField ("Description").toStdString(), testing::HasSubstr ("VST3"));
}

// Each library the binaries load, by the Debian 12 package that provides it.
TEST_F (PackageTest, DependsOnThePackagesOfTheLibrariesItLoads)
{
    std::vector<std::string> dependencies;

    // An entry such as "libc6 (>= N)" is trimmed and cut at its first space to "libc6"; one
    // without a version stays whole. The comparison is exact both ways, so a library that is newly
    // linked fails it as much as one that is dropped.
    for (const auto& dependency : juce::StringArray::fromTokens (readField ("Depends"), ",", ""))
        dependencies.push_back (dependency.trim().upToFirstOccurrenceOf (" ", false, false).toStdString());

    EXPECT_THAT (dependencies, testing::UnorderedElementsAre ("libc6", "libstdc++6", "libgcc-s1", "libfreetype6", "libfontconfig1",
                                                              "libpng16-16", "libjpeg62-turbo", "zlib1g", "libflac12"));
}

//==============================================================================
TEST_F (InstalledPackageTest, PutsEachFileWhereHostsAndUsersLook)
{
    // The list is complete: a stray file fails the test just as a missing one does, and a file
    // added to the package has to be added here.
    EXPECT_THAT (listFilesBelow (installed ("usr")), testing::UnorderedElementsAre (
        "bin/kelvaro-render",
        "lib/vst3/Kelvaro Zanther.vst3/Contents/x86_64-linux/Kelvaro Zanther.so",
        "lib/vst3/Kelvaro Zanther.vst3/Contents/Resources/moduleinfo.json",
        "lib/lv2/Kelvaro Zanther.lv2/libKelvaro Zanther.so",
        "lib/lv2/Kelvaro Zanther.lv2/manifest.ttl",
        "lib/lv2/Kelvaro Zanther.lv2/dsp.ttl",
        "lib/lv2/Kelvaro Zanther.lv2/ui.ttl",
        "share/doc/kelvaro-zanther/README.md",
        "share/doc/kelvaro-zanther/changelog.gz",
        "share/doc/kelvaro-zanther/copyright",
        "share/doc/kelvaro-zanther/docs/ARCHITECTURE.md",
        "share/doc/kelvaro-zanther/docs/BUILDING.md",
        "share/doc/kelvaro-zanther/docs/HOSTS.md",
        "share/doc/kelvaro-zanther/docs/PERFORMANCE.md",
        "share/doc/kelvaro-zanther/docs/RENDERER.md",
        "share/doc/kelvaro-zanther/docs/demo.png",
        "share/doc/kelvaro-zanther/docs/editor.png",
        "share/man/man1/kelvaro-render.1.gz"));
}

TEST_F (InstalledPackageTest, PackagePluginAndRendererCarryTheProjectVersion)
{
    // All three must equal the build's version to the letter. A moduleinfo.json that is missing or
    // doesn't parse gives an empty string and fails here as well.
    EXPECT_EQ (readField ("Version"), KELVARO_VERSION);

    const auto moduleInfo = juce::JSON::parse (installed ("usr/lib/vst3/Kelvaro Zanther.vst3/Contents/Resources/moduleinfo.json"));
    EXPECT_EQ (moduleInfo["Version"].toString(), KELVARO_VERSION);

    const auto renderer = runProgram (installed ("usr/bin/kelvaro-render"), { "--version" });
    EXPECT_EQ (renderer.output.trim(), juce::String ("kelvaro-render ") + KELVARO_VERSION);
}

// The renderer finds the plug-in installed beside it, not a build folder's. 48 kHz at 120 BPM
// in 4/4: a beat is 24000 samples and a grid step a quarter of it, so "+1 beat" plays each
// click 6000 samples late.
TEST_F (InstalledPackageTest, RendererPlaysClicksThroughTheInstalledPlugin)
{
    // The click goes in at sample 48000 of 96000 and is due at 54000, well inside the file.
    constexpr int beat = 24000;
    constexpr int gridStep = beat / 4;
    constexpr int clickAt = 2 * beat;

    juce::AudioBuffer<float> clicks (2, 4 * beat);
    clicks.clear();
    clicks.setSample (0, clickAt, 0.5f);
    clicks.setSample (1, clickAt, 0.5f);
    // 0.5 is a power of two and needs no rounding in 24 bits, so the result can be compared for
    // equality.
    writeAudioFile (root / "clicks.wav", clicks, 48000.0, 24);

    // An empty home: no plug-in of the user's own can stand in for the installed one.
    ASSERT_TRUE ((root / "home").createDirectory());
    const auto run = runWithEnvironment ({ "HOME=" + (root / "home").getFullPathName() }, installed ("usr/bin/kelvaro-render"),
                                         { "--offset", "+1 beat",
                                           (root / "clicks.wav").getFullPathName(), (root / "late.wav").getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    // The renderer prints the path of the plug-in it loaded. This proves that it is the one in the
    // scratch root, as a copy found elsewhere could render the same sound.
    EXPECT_THAT (run.output.toStdString(), testing::HasSubstr ("(" + installed ("usr/lib/vst3/Kelvaro Zanther.vst3").getFullPathName().toStdString() + ")"));

    const auto late = readAudioFile (root / "late.wav");
    // The output is as long as the input, and the click comes 6000 samples late rather than 30000,
    // so the renderer has taken out the plug-in's latency of one beat.
    ASSERT_EQ (late.audio.getNumSamples(), clicks.getNumSamples());

    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_EQ (late.audio.getSample (channel, clickAt + gridStep), 0.5f);
        // Covers samples 0 to 53999, up to but without the delayed click: neither the undelayed
        // click at 48000 nor any other sound may come before it.
        EXPECT_EQ (late.audio.getMagnitude (channel, 0, clickAt + gridStep), 0.0f);
    }
}

// The page is written from the table that --help is made from, so it names each option.
TEST_F (InstalledPackageTest, ManShowsTheRenderersPageWithEveryOptionOfItsHelp)
{
    const auto help = runProgram (installed ("usr/bin/kelvaro-render"), { "--help" });
    ASSERT_EQ (help.exitCode, 0) << help.output;

    // MANPATH leads man to the installed page, cat keeps a pager from waiting for a key, and the
    // fixed width makes the line breaks independent of the terminal.
    const auto page = runWithEnvironment ({ "MANPATH=" + installed ("usr/share/man").getFullPathName(), "MANPAGER=cat", "MANWIDTH=80" },
                                          juce::File ("/usr/bin/man"), { "--warnings", "kelvaro-render" });
    ASSERT_EQ (page.exitCode, 0) << page.output;
    // The title has to come first, so anything printed ahead of the page fails the test.
    EXPECT_THAT (page.output.toStdString(), testing::StartsWith ("KELVARO-RENDER(1)"));

    juce::StringArray options;

    for (const auto& line : juce::StringArray::fromLines (help.output))
        if (line.trimStart().startsWith ("-"))
            options.add (line.fromFirstOccurrenceOf ("--", true, false).upToFirstOccurrenceOf (" ", false, false));

    // Guards the loop below, which would pass without checking anything if the help's layout
    // changed and no option was found.
    EXPECT_GT (options.size(), 20);

    // An option must be followed by a space or a line's end, so a longer one that begins with the
    // same letters cannot stand in for it.
    for (const auto& option : options)
        EXPECT_THAT (page.output.toStdString(), testing::AnyOf (testing::HasSubstr ((option + "\n").toStdString()),
                                                                testing::HasSubstr ((option + " ").toStdString())));
}

TEST_F (InstalledPackageTest, Lv2HostsFindThePluginWithItsLatencyPort)
{
    // Replaces the default search path, so the LV2 plug-ins of the system stay out of the list and
    // the output must be this one URI.
    const juce::StringArray searchPath { "LV2_PATH=" + installed ("usr/lib/lv2").getFullPathName() };

    const auto list = runWithEnvironment (searchPath, juce::File ("/usr/bin/lv2ls"), {});
    ASSERT_EQ (list.exitCode, 0) << list.output;
    EXPECT_EQ (list.output.trim(), lv2Uri);

    const auto info = runWithEnvironment (searchPath, juce::File ("/usr/bin/lv2info"), { lv2Uri });
    ASSERT_EQ (info.exitCode, 0) << info.output;
    EXPECT_THAT (info.output.toStdString(), testing::HasSubstr ("http://lv2plug.in/ns/lv2core#reportsLatency"));
}

TEST_F (InstalledPackageTest, RemovalLeavesNothingBehind)
{
    // Names the package, not its file: dpkg takes the list of what to delete from the scratch
    // database that SetUp filled.
    const auto run = dpkg ({ "--remove", packageName });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    EXPECT_THAT (listFilesBelow (installed ("usr")), testing::IsEmpty());
    // The list above leaves out empty folders, so this checks that they are gone too. dpkg deletes
    // a folder once it is empty and no other package owns it, and here there is no other package.
    EXPECT_FALSE (installed ("usr").exists());
}

}
