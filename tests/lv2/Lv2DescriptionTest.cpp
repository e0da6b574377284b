/*
 * Checks the built bundle's description through two command-line tools. validate runs lv2_validate
 * and turns its printed errors into a form in which two bundles compare; the first test then holds
 * the product's errors against both the accepted list and the pass-through bundle's errors. The
 * other tests search lv2info's text, whole or cut up by port. Everything rests on the tools' exact
 * wording and spacing, so a change in their output format fails these tests.
 */
#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using testing::HasSubstr;

/** Runs a shell command and returns what it printed, both streams together. */
std::string outputOf (const std::string& command)
{
    // The exit status is not passed on. A tool that fails to run shows up as text without the
    // lines the callers look for.
    std::string output;

    if (auto* pipe = popen ((command + " 2>&1").c_str(), "r"))
    {
        std::array<char, 4096> chunk;

        // A line longer than 4095 characters arrives in several pieces, which simply join up
        // again.
        while (std::fgets (chunk.data(), (int) chunk.size(), pipe) != nullptr)
            output += chunk.data();

        pclose (pipe);
    }

    return output;
}

std::string shellQuoted (const std::string& text)
{
    // Nothing is special inside single quotes except the quote itself, so each one closes the
    // string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    return "'" + std::regex_replace (text, std::regex ("'"), "'\\''") + "'";
}

std::string replaceAll (std::string text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, as that would match
    // everywhere without end.
    for (auto at = text.find (from); at != std::string::npos; at = text.find (from, at + to.size()))
        text.replace (at, from.size(), to);

    return text;
}

/** The bundle's plug-in URI, as its manifest names it first. */
std::string pluginUriOf (const fs::path& bundle)
{
    std::ifstream manifest (bundle / "manifest.ttl");
    const std::string text { std::istreambuf_iterator<char> (manifest), std::istreambuf_iterator<char>() };

    std::smatch match;
    // The URI must open a line, with "a lv2:Plugin" after it on the same line or a later one.
    // Without a match, or without a manifest, the result is empty.
    return std::regex_search (text, match, std::regex (R"(\n<([^>]+)>\s+a lv2:Plugin)")) ? match[1].str() : std::string();
}

//==============================================================================
struct Validation
{
    std::multiset<std::string> errors;   // each "message | subject | predicate | object"
    // Stays -1 when no summary line was printed. No number of errors equals that, so a validator
    // that did not finish cannot pass for one that found nothing.
    int reportedErrors = -1;
    int filesRead = 0;
};

/** Validates every Turtle file of the bundle with Debian's lv2_validate, which adds the
    LV2 schemas that lv2-dev installs. The bundle's own URIs and the blank nodes' numbers
    are replaced by placeholders, so that two bundles' errors compare.
*/
Validation validate (const fs::path& bundle)
{
    // lv2_validate passes its arguments on unquoted, so the paths go as file URIs, in which
    // a space is %20; sord_validate reads those.
    std::string command = "PATH=" + shellQuoted (KELVARO_SORD_VALIDATE_DIR) + ":\"$PATH\" " + shellQuoted (KELVARO_LV2_VALIDATE);

    // Only the bundle's top folder is searched. The order of its entries is unspecified, which
    // does no harm because the errors are kept sorted.
    for (const auto& entry : fs::directory_iterator (bundle))
        if (entry.path().extension() == ".ttl")
            command += " " + shellQuoted (replaceAll ("file://" + entry.path().string(), " ", "%20"));

    const auto pluginUri = pluginUriOf (bundle);
    const std::regex blankNode ("^b[0-9]+$");
    const std::regex summary (R"(Found (\d+) errors among (\d+) files)");

    Validation result;
    std::istringstream lines (outputOf (command));
    std::string line;

    while (std::getline (lines, line))
    {
        if (std::smatch match; std::regex_search (line, match, summary))
        {
            result.reportedErrors = std::stoi (match[1]);
            result.filesRead = std::stoi (match[2]);
        }

        // Searching backwards from position 0 tests only the start of the line.
        if (line.rfind ("error: ", 0) != 0)
            continue;

        // The message, then the statement's subject, predicate and object, one a line.
        auto error = line.substr (7);

        // Only lines with text count as parts, so blank ones between them are skipped; the end of
        // the output also stops the loop.
        for (int part = 0; part < 3 && std::getline (lines, line);)
        {
            line = std::regex_replace (line, std::regex (R"(^\s+)"), "");

            if (line.empty())
                continue;

            // A blank node's number can differ between bundles, so a line that is just b12 becomes
            // _:blank.
            error += " | " + (std::regex_match (line, blankNode) ? std::string ("_:blank") : line);
            ++part;
        }

        // The URI is replaced wherever it occurs, so its UI becomes <plug-in>:UI. Repeated errors
        // are kept, as their number must equal the validator's own count.
        result.errors.insert (replaceAll (error, pluginUri, "<plug-in>"));
    }

    return result;
}

//==============================================================================
/*  What JUCE's LV2 wrapper writes into every bundle, and what the validator makes of it.
    Any error not listed here, or one that the pass-through does not get, is the product's.
*/
struct AcceptedError
{
    // Compared whole with what validate returns, so it needs the same separators and placeholders.
    const char* error;
    const char* cause;
};

// Where the validator already puts the URI in angle brackets, the placeholder brings a second
// pair, hence <<plug-in>:Program>.
const std::array<AcceptedError, 6> acceptedErrors { {
    { "Subject not in domain <http://usefulinc.com/ns/doap#Project> | <plug-in> | http://usefulinc.com/ns/doap#maintainer | _:blank",
      "JUCE gives the plug-in a DOAP maintainer, whose domain is doap:Project; Debian's DOAP schema does not "
      "say that an lv2:Plugin is one (LV2's own lv2core.doap.ttl, which would, is not installed)" },
    { "Subject not in domain <http://usefulinc.com/ns/doap#Project> | <plug-in> | http://usefulinc.com/ns/doap#release | _:blank",
      "JUCE gives the plug-in a doap:release, with the same domain as doap:maintainer" },
    { "Use of undefined property | _:blank | <plug-in>:Program | 0",
      "JUCE's preset for each program stores the program index under a property of its own that it never defines" },
    { "Property <<plug-in>:Program> has no label | _:blank | <plug-in>:Program | 0",
      "the same undefined program property has no rdfs:label either" },
    { "Object not in range <http://lv2plug.in/ns/lv2core#ExtensionData> | <plug-in>:UI | http://lv2plug.in/ns/lv2core#extensionData | http://lv2plug.in/ns/extensions/ui#noUserResize",
      "JUCE's ui.ttl lists ui:noUserResize as extension data, but LV2 defines it as a feature" },
    { "Object not in range <http://lv2plug.in/ns/lv2core#Feature> | <plug-in>:UI | http://lv2plug.in/ns/lv2core#optionalFeature | http://lv2plug.in/ns/ext/options#interface",
      "JUCE's ui.ttl lists opts:interface as an optional feature, but LV2 defines it as extension data" },
} };

// Returns the matching entry of the table, or null when the error is not an accepted one.
const AcceptedError* findAccepted (const std::string& error)
{
    for (const auto& accepted : acceptedErrors)
        if (error == accepted.error)
            return &accepted;

    return nullptr;
}

TEST (Lv2Turtle, TheProductGetsNoValidationErrorBeyondThoseJuceWritesForAnyPlugin)
{
    const auto product = validate (KELVARO_LV2_BUNDLE_PATH);
    const auto passThrough = validate (KELVARO_PASS_THROUGH_LV2_BUNDLE_PATH);

    // The validator ran, read the schemas besides the bundles, and every error it counted was read here.
    for (const auto* validation : { &product, &passThrough })
    {
        ASSERT_GT (validation->filesRead, 50);
        ASSERT_EQ (validation->reportedErrors, (int) validation->errors.size());
    }

    for (const auto& error : product.errors)
    {
        EXPECT_NE (findAccepted (error), nullptr) << "not one of JUCE's known errors: " << error;
        // An accepted error must also occur exactly once in the pass-through's output. Errors that
        // only the pass-through gets are not looked at.
        EXPECT_EQ (passThrough.errors.count (error), 1u) << "the pass-through does not get: " << error;
    }
}

//==============================================================================
std::string describedByLv2info()
{
    // LV2_PATH takes the folder that holds bundles, not the bundle itself. Setting it keeps
    // lv2info from finding a copy installed elsewhere.
    const auto bundlesFolder = fs::path (KELVARO_LV2_BUNDLE_PATH).parent_path().string();
    return outputOf ("LV2_PATH=" + shellQuoted (bundlesFolder) + " " + shellQuoted (KELVARO_LV2INFO) + " " + shellQuoted (KELVARO_LV2_URI));
}

/** lv2info's description of each port, by index: the text from its "Port N:" line on. */
std::map<int, std::string> portsIn (const std::string& description)
{
    const std::regex portHeading (R"(\n\tPort (\d+):\n)");
    std::map<int, std::string> ports;

    for (std::sregex_iterator it (description.begin(), description.end(), portHeading), end; it != end; ++it)
    {
        const auto from = (size_t) (it->position() + it->length());
        // A port's text ends where the next heading starts, and the last port's runs to the end.
        // With a 10-character heading at 100 and the next at 400, it is the 290 characters from
        // 110 on.
        const auto next = std::next (it);
        ports[std::stoi ((*it)[1])] = description.substr (from, next == end ? std::string::npos : (size_t) next->position() - from);
    }

    return ports;
}

TEST (Lv2Info, DescribesThePluginAtItsUriWithItsLatencyPort)
{
    const auto description = describedByLv2info();

    // The URI must be the whole first line, not just occur in it.
    EXPECT_EQ (description.substr (0, description.find ('\n')), KELVARO_LV2_URI);
    EXPECT_THAT (description, HasSubstr ("\tName:              Kelvaro Zanther\n"));
    EXPECT_THAT (description, HasSubstr ("\tClass:             Plugin\n"));
    EXPECT_THAT (description, HasSubstr ("\tAuthor:            Kelvaro\n"));
    EXPECT_THAT (description, HasSubstr ("\tAuthor Homepage:   https://www.kelvaro.com\n"));
    // The number is the latency port's index in the port list of the next test.
    EXPECT_THAT (description, HasSubstr ("\tHas latency:       yes, reported by port 6\n"));
    EXPECT_THAT (description, HasSubstr (std::string ("\t\t") + KELVARO_LV2_URI + ":UI\n"
                                         "\t\t\tClass:  http://lv2plug.in/ns/extensions/ui#X11UI\n"));
}

struct ExpectedPort
{
    int index;
    const char* symbol;
    const char* kind;
    const char* direction;
    const char* designation;
};

TEST (Lv2Info, ListsTheStereoAudioPortsThenJucesControlPorts)
{
    constexpr std::array<ExpectedPort, 9> expectedPorts { {
        { 0, "audio_in_1", "AudioPort", "InputPort", "ext/port-groups#left" },
        { 1, "audio_in_2", "AudioPort", "InputPort", "ext/port-groups#right" },
        { 2, "audio_out_1", "AudioPort", "OutputPort", "ext/port-groups#left" },
        { 3, "audio_out_2", "AudioPort", "OutputPort", "ext/port-groups#right" },
        { 4, "in", "AtomPort", "InputPort", "lv2core#control" },
        { 5, "out", "AtomPort", "OutputPort", "lv2core#control" },
        { 6, "latency", "ControlPort", "OutputPort", "lv2core#latency" },
        { 7, "freeWheeling", "ControlPort", "InputPort", "lv2core#freeWheeling" },
        { 8, "enabled", "ControlPort", "InputPort", "lv2core#enabled" },
    } };

    const auto ports = portsIn (describedByLv2info());
    // An additional port fails here, before the loop that looks only at the expected ones.
    ASSERT_EQ (ports.size(), expectedPorts.size());

    for (const auto& expected : expectedPorts)
    {
        SCOPED_TRACE (expected.symbol);
        ASSERT_EQ (ports.count (expected.index), 1u);

        const auto& port = ports.at (expected.index);
        EXPECT_THAT (port, HasSubstr (std::string ("Symbol:      ") + expected.symbol + "\n"));
        // Only the # is required before the kind, because AtomPort belongs to another vocabulary
        // than AudioPort and ControlPort.
        EXPECT_THAT (port, HasSubstr (std::string ("#") + expected.kind + "\n"));
        EXPECT_THAT (port, HasSubstr (std::string ("lv2core#") + expected.direction + "\n"));
        // The line break ends the match, so a longer designation with the same beginning does not
        // pass.
        EXPECT_THAT (port, HasSubstr (std::string ("Designation: http://lv2plug.in/ns/") + expected.designation + "\n"));
    }

    // This is a port property of its own, separate from the latency designation checked above.
    EXPECT_THAT (ports.at (6), HasSubstr ("lv2core#reportsLatency\n"));
}

} // namespace
