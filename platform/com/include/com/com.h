// Everything of the component runtime in one include.
#pragma once

#include "com/activation.h"
#include "com/bstr.h"
#include "com/dispatch.h"
#include "com/implements.h"
#include "com/ptr.h"
#include "com/registry.h"
#include "com/server.h"
#include "com/types.h"
#include "com/unknown.h"
#include "com/variant.h"
