/*
 * Runs the shared hostile-host tests on an effect inside the test's own process.
 */
#include "support/InProcessEffect.h"
#include "support/HostileHostTests.h"

#include <memory>

namespace
{
std::unique_ptr<DrivenEffect> makeInProcessEffect()
{
    return std::make_unique<InProcessEffect>();
}

INSTANTIATE_HOSTILE_HOST_TESTS (InProcess, makeInProcessEffect);

} // namespace
