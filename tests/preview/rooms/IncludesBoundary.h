// A header of a room that names no host or boundary use, and includes one.
#pragma once

#include "boundary/DLLString.h"
