// The 7 x 9 play controller; declared with the shared machinery.
#pragma once

#include "play/PlayController.h"
