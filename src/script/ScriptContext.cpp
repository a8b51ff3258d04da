// The one script context.
#include "ScriptContext.h"

ScriptContext scriptContext;

