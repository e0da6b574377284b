#pragma once

#include "DrivenEffect.h"
#include "HostileCases.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

// The tests of the effect against hostile hosts that hold whichever way the effect is
// reached. A test program runs them on its own way with
// INSTANTIATE_HOSTILE_HOST_TESTS (InProcess, makeInProcessEffect), which names every test
// after that way.

/** A way of reaching the effect: the name of its tests, and how it makes an effect. */
struct EffectReach
{
    const char* name;
    std::unique_ptr<DrivenEffect> (*makeEffect)();
};

inline void PrintTo (const EffectReach& reach, std::ostream* out) { *out << reach.name; }

/** Each test makes its effects the program's way. */
class HostileLifecycle : public testing::TestWithParam<EffectReach>
{
protected:
    std::unique_ptr<DrivenEffect> makeEffect() const { return GetParam().makeEffect(); }
};

/** Each case of a table, on an effect made the program's way. */
template <typename Case>
class HostileTable : public testing::TestWithParam<std::tuple<EffectReach, Case>>
{
public:
    static auto eachCaseWith (EffectReach reach, const std::vector<Case>& cases)
    {
        return testing::Combine (testing::Values (reach), testing::ValuesIn (cases));
    }

    static std::string nameOf (const testing::TestParamInfo<std::tuple<EffectReach, Case>>& info)
    {
        return HostileCases::testNameOf (std::get<1> (info.param));
    }

protected:
    std::unique_ptr<DrivenEffect> makeEffect() const  { return std::get<0> (this->GetParam()).makeEffect(); }
    const Case& hostileCase() const                   { return std::get<1> (this->GetParam()); }
};

class HostileTransport : public HostileTable<HostileCases::TransportCase> {};
class HostileSamples : public HostileTable<HostileCases::SampleCase> {};
class HostileBypass : public HostileTable<HostileCases::BypassCase> {};

#define INSTANTIATE_HOSTILE_TABLE(way, suite, cases) \
    INSTANTIATE_TEST_SUITE_P (way, suite, suite::eachCaseWith (way##Reach, cases), suite::nameOf)

#define INSTANTIATE_HOSTILE_HOST_TESTS(way, makeEffect) \
    const EffectReach way##Reach { #way, makeEffect }; \
    INSTANTIATE_HOSTILE_TABLE (way, HostileTransport, HostileCases::transports()); \
    INSTANTIATE_HOSTILE_TABLE (way, HostileSamples, HostileCases::samples()); \
    INSTANTIATE_HOSTILE_TABLE (way, HostileBypass, HostileCases::bypasses()); \
    INSTANTIATE_TEST_SUITE_P (way, HostileLifecycle, testing::Values (way##Reach))
