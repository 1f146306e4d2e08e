// Compiled by the tests alone, never linked: a load by a name the names table lacks must not
// compile. HX_NAME is the name under test.
#include "engine/misc/CodeName.h"

constexpr hx::names::Image kName = HX_NAME;
