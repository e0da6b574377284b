// Reads the built module through the bare VST3 interfaces, the way a host scans it,
// without JUCE on this side.

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#if SMTG_OS_LINUX
 #include <dlfcn.h>
#else
 #error "This test opens the module with the Linux entry points."
#endif

namespace
{

using namespace Steinberg;

using ClassId = std::array<unsigned char, 16>;

// Pairs what the factory must report at one index: the category string and the 16 class id bytes,
// held as an array so that a whole id compares with one ==.
struct ExpectedClass
{
    const char* category;
    ClassId id;
};

// The order matters: a position here is also the class index passed to the factory, and
// Vst3Component creates its object from entry 0.
constexpr std::array<ExpectedClass, 2> expectedClasses { {
    { "Audio Module Class",
      { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB, 0x4B, 0x65, 0x56, 0x6F, 0x4C, 0x78, 0x6D, 0x32 } },
    { "Component Controller Class",
      { 0xAB, 0xCD, 0xEF, 0x01, 0x12, 0x34, 0xAB, 0xCD, 0x4B, 0x65, 0x56, 0x6F, 0x4C, 0x78, 0x6D, 0x32 } },
} };

constexpr const char* name = "Kelvaro Zanther";
constexpr const char* vendor = "Kelvaro";
constexpr const char* website = "https://www.kelvaro.com";
constexpr const char* version = "1.0.0";
constexpr const char* sdkVersion = "VST 3.8.0";
constexpr const char* subCategories = "Fx";
// The largest int32. The class tests compare it with the cardinality the factory reports.
constexpr int32 manyInstances = 2147483647;

// A TUID parameter decays to a pointer, so the length copied comes from the array, not from sizeof
// (cid).
ClassId idOf (const TUID cid)
{
    ClassId id {};
    std::memcpy (id.data(), cid, id.size());
    return id;
}

// Spells an id as 32 upper-case hex digits in memory order, the form searched for in the manifest.
// The first expected class starts "ABCDEF01".
std::string hexOf (const TUID cid)
{
    std::string hex;

    for (const auto byte : idOf (cid))
    {
        // Two digits and the terminating null. The bytes come unsigned from idOf; a negative char
        // would be widened by the call and print more than two digits.
        char digits[3];
        std::snprintf (digits, sizeof (digits), "%02X", byte);
        hex += digits;
    }

    return hex;
}

// A file that cannot be opened gives an empty string, so the caller has to check for that.
std::string readFile (const std::string& path)
{
    std::ifstream file (path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Widens char by char, which is right for ASCII only. Together with the overload below it lets
// both sides of a comparison be compared by content, not by pointer.
std::u16string utf16 (const char* ascii)
{
    return std::u16string (ascii, ascii + std::strlen (ascii));
}

std::u16string utf16 (const char16* text)
{
    return std::u16string (reinterpret_cast<const char16_t*> (text));
}

//==============================================================================
/** The module, opened and entered once per test process, as a Linux host does. */
class Vst3Module : public testing::Test
{
public:
    // GoogleTest runs this before the first test of a suite, and the tests then share the static
    // members. It only records how far loading got; SetUp turns a missing step into a failure.
    static void SetUpTestSuite()
    {
        // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test;
        // RTLD_LOCAL keeps the module's symbols from resolving those of libraries loaded later.
        handle = dlopen (KELVARO_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
            return;

        const auto moduleEntry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
        entered = moduleEntry != nullptr && moduleEntry (handle);

        // The factory is asked for only after ModuleEntry succeeded; otherwise the pointer stays
        // null.
        if (const auto getFactory = reinterpret_cast<GetFactoryProc> (dlsym (handle, "GetPluginFactory")); entered && getFactory != nullptr)
            factory = getFactory();
    }

    // Undoes the loading in reverse: the factory's code lives in the module, so its release must
    // come before ModuleExit, and both before dlclose.
    static void TearDownTestSuite()
    {
        if (factory != nullptr)
            factory->release();

        // Resetting the static members lets another suite built on this fixture start afresh. A
        // stale pointer would be released a second time if the next load failed.
        factory = nullptr;

        if (entered)
        {
            const auto moduleExit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit"));
            EXPECT_TRUE (moduleExit != nullptr && moduleExit());
        }

        entered = false;

        if (handle != nullptr)
            dlclose (handle);

        handle = nullptr;
    }

protected:
    // The checks follow the loading order, so the first failure names the step that broke. A fatal
    // failure here makes GoogleTest skip the test body.
    void SetUp() override
    {
        ASSERT_NE (handle, nullptr) << "cannot open " << KELVARO_MODULE_PATH;
        ASSERT_TRUE (entered) << "ModuleEntry failed";
        ASSERT_NE (factory, nullptr) << "GetPluginFactory gave nothing";
    }

    /** Asks the factory for another of its interfaces; the caller releases it. */
    template <typename Interface>
    static Interface* factoryAs (const TUID iid)
    {
        void* object = nullptr;
        // Gives null when the interface is refused. The cast goes through void*, so the compiler
        // cannot check that Interface and iid belong together; each caller must pass a matching
        // pair.
        return factory->queryInterface (iid, &object) == kResultOk ? static_cast<Interface*> (object) : nullptr;
    }

    static inline void* handle = nullptr;
    static inline bool entered = false;
    static inline IPluginFactory* factory = nullptr;
};

//==============================================================================
TEST_F (Vst3Module, ExportsTheVst3AndLinuxEntryPoints)
{
    for (const auto* symbol : { "GetPluginFactory", "ModuleEntry", "ModuleExit" })
        EXPECT_NE (dlsym (handle, symbol), nullptr) << symbol;
}

TEST_F (Vst3Module, FactoryNamesTheVendorWithUnicodeClassInfoOnly)
{
    PFactoryInfo info {};
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);

    EXPECT_STREQ (info.vendor, vendor);
    EXPECT_STREQ (info.url, website);
    EXPECT_STREQ (info.email, "");
    EXPECT_EQ (info.flags, 16) << "Unicode class information, nothing else";
}

TEST_F (Vst3Module, OffersTheTwoClassesThenJucesCompatibilityClass)
{
    // Fatal, because the reads below use indices 0 to 2.
    ASSERT_EQ (factory->countClasses(), 3);

    for (int32 index = 0; index < (int32) expectedClasses.size(); ++index)
    {
        PClassInfo info {};
        ASSERT_EQ (factory->getClassInfo (index, &info), kResultOk);
        EXPECT_STREQ (info.category, expectedClasses[(size_t) index].category);
        EXPECT_EQ (idOf (info.cid), expectedClasses[(size_t) index].id) << "class " << index;
    }

    PClassInfo compatibility {};
    ASSERT_EQ (factory->getClassInfo (2, &compatibility), kResultOk);
    EXPECT_STREQ (compatibility.category, "Plugin Compatibility Class");
}

//==============================================================================
class Vst3ModuleClass : public Vst3Module,
                        public testing::WithParamInterface<int32>
{
protected:
    // The test parameter serves as index into both the factory and the table, so the two must keep
    // the same order.
    const ExpectedClass& expected() const { return expectedClasses[(size_t) GetParam()]; }
};

TEST_P (Vst3ModuleClass, DescribesItselfInThePlainForm)
{
    PClassInfo info {};
    ASSERT_EQ (factory->getClassInfo (GetParam(), &info), kResultOk);

    EXPECT_EQ (idOf (info.cid), expected().id);
    EXPECT_EQ (info.cardinality, manyInstances);
    EXPECT_STREQ (info.category, expected().category);
    EXPECT_STREQ (info.name, name);
}

TEST_P (Vst3ModuleClass, DescribesItselfInTheExtendedForm)
{
    auto* factory2 = factoryAs<IPluginFactory2> (IPluginFactory2_iid);
    ASSERT_NE (factory2, nullptr);

    PClassInfo2 info {};
    // Not fatal on purpose: an ASSERT would return from the test before the release below.
    EXPECT_EQ (factory2->getClassInfo2 (GetParam(), &info), kResultOk);
    factory2->release();

    EXPECT_EQ (idOf (info.cid), expected().id);
    EXPECT_EQ (info.cardinality, manyInstances);
    EXPECT_STREQ (info.category, expected().category);
    EXPECT_STREQ (info.name, name);
    EXPECT_EQ (info.classFlags, 0u);
    EXPECT_STREQ (info.subCategories, subCategories);
    EXPECT_STREQ (info.vendor, vendor);
    EXPECT_STREQ (info.version, version);
    EXPECT_STREQ (info.sdkVersion, sdkVersion);
}

// In this form name, vendor and versions are UTF-16, while category and subcategories stay 8-bit,
// hence the two kinds of comparison.
TEST_P (Vst3ModuleClass, DescribesItselfInTheUnicodeForm)
{
    auto* factory3 = factoryAs<IPluginFactory3> (IPluginFactory3_iid);
    ASSERT_NE (factory3, nullptr);

    PClassInfoW info {};
    EXPECT_EQ (factory3->getClassInfoUnicode (GetParam(), &info), kResultOk);
    factory3->release();

    EXPECT_EQ (idOf (info.cid), expected().id);
    EXPECT_EQ (info.cardinality, manyInstances);
    EXPECT_STREQ (info.category, expected().category);
    EXPECT_EQ (utf16 (info.name), utf16 (name));
    EXPECT_EQ (info.classFlags, 0u);
    EXPECT_STREQ (info.subCategories, subCategories);
    EXPECT_EQ (utf16 (info.vendor), utf16 (vendor));
    EXPECT_EQ (utf16 (info.version), utf16 (version));
    EXPECT_EQ (utf16 (info.sdkVersion), utf16 (sdkVersion));
}

// Runs each TEST_P above for index 0 and index 1. A class added to the table is not covered until
// its index is listed here.
INSTANTIATE_TEST_SUITE_P (ComponentAndController, Vst3ModuleClass, testing::Values (0, 1));

TEST_F (Vst3Module, ManifestInTheBundleAgreesWithTheFactory)
{
    // Hosts that scan quickly read this file instead of loading the module.
    const auto manifest = readFile (KELVARO_BUNDLE_PATH "/Contents/Resources/moduleinfo.json");
    ASSERT_FALSE (manifest.empty());

    auto* factory2 = factoryAs<IPluginFactory2> (IPluginFactory2_iid);
    ASSERT_NE (factory2, nullptr);

    for (int32 index = 0; index < factory->countClasses(); ++index)
    {
        PClassInfo2 info {};
        ASSERT_EQ (factory2->getClassInfo2 (index, &info), kResultOk);

        // The search is textual, so the manifest must have this exact spacing and upper-case hex
        // digits.
        const auto classEntry = manifest.find ("\"CID\": \"" + hexOf (info.cid) + "\"");
        ASSERT_NE (classEntry, std::string::npos) << "class " << index;
        // The entry runs from its CID to the next closing brace, so the fields checked must follow
        // the CID and precede any nested brace. With the CID at 100 and the brace at 400, 300
        // characters are searched.
        const auto entryEnd = manifest.find ('}', classEntry);
        const auto entry = manifest.substr (classEntry, entryEnd - classEntry);
        EXPECT_NE (entry.find ("\"Category\": \"" + std::string (info.category) + "\""), std::string::npos) << entry;
        EXPECT_NE (entry.find ("\"SDKVersion\": \"" + std::string (info.sdkVersion) + "\""), std::string::npos) << entry;
    }

    factory2->release();
    EXPECT_NE (manifest.find (std::string ("\"URL\": \"") + website + "\""), std::string::npos);
}

//==============================================================================
/** A component made by the factory and initialised without a host context. */
class Vst3Component : public Vst3Module
{
protected:
    void SetUp() override
    {
        // A fatal failure inside a called function ends only that function. The macro ends this
        // one too, so a null factory is never used below.
        ASSERT_NO_FATAL_FAILURE (Vst3Module::SetUp());

        void* object = nullptr;
        const auto& componentId = expectedClasses[0].id;
        // The id goes in as its 16 raw bytes; despite the FIDString type it is not null-terminated
        // text.
        ASSERT_EQ (factory->createInstance (reinterpret_cast<FIDString> (componentId.data()), Vst::IComponent_iid, &object), kResultOk);
        component = static_cast<Vst::IComponent*> (object);
        ASSERT_EQ (component->initialize (nullptr), kResultOk);
    }

    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when there may be no component.
        if (component == nullptr)
            return;

        component->terminate();
        component->release();
    }

    Vst::IComponent* component = nullptr;
};

struct ExpectedBus
{
    Vst::BusDirection direction;
    const char* name;
};

TEST_F (Vst3Component, DeclaresStereoAudioBusesThatStartInactiveAndNoEventBuses)
{
    constexpr std::array<ExpectedBus, 2> expectedBuses { { { Vst::kInput, "Input" }, { Vst::kOutput, "Output" } } };

    for (const auto& expectedBus : expectedBuses)
    {
        SCOPED_TRACE (expectedBus.name);
        EXPECT_EQ (component->getBusCount (Vst::kEvent, expectedBus.direction), 0);
        ASSERT_EQ (component->getBusCount (Vst::kAudio, expectedBus.direction), 1);

        Vst::BusInfo bus {};
        ASSERT_EQ (component->getBusInfo (Vst::kAudio, expectedBus.direction, 0, bus), kResultOk);
        EXPECT_EQ (utf16 (bus.name), utf16 (expectedBus.name));
        EXPECT_EQ (bus.channelCount, 2);
        EXPECT_EQ (bus.busType, Vst::kMain);
        // The bit must be clear: the host has to activate the bus itself.
        EXPECT_EQ (bus.flags & Vst::BusInfo::kDefaultActive, 0u);
    }
}

TEST_F (Vst3Component, ListsOneProgramWithAnEmptyName)
{
    void* object = nullptr;
    ASSERT_EQ (component->queryInterface (Vst::IUnitInfo_iid, &object), kResultOk);
    auto* units = static_cast<Vst::IUnitInfo*> (object);

    Vst::ProgramListInfo programs {};
    Vst::String128 programName {};
    // A marker, so that a call that leaves the buffer untouched cannot pass for one that wrote an
    // empty name.
    programName[0] = u'?';

    EXPECT_EQ (units->getProgramListCount(), 1);
    EXPECT_EQ (units->getProgramListInfo (0, programs), kResultOk);
    EXPECT_EQ (programs.programCount, 1);
    // Uses the id that getProgramListInfo filled in, so that call has to come first.
    EXPECT_EQ (units->getProgramName (programs.id, 0, programName), kResultOk);
    EXPECT_EQ (utf16 (programName), u"");

    units->release();
}

} // namespace
