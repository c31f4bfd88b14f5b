// The 6 x 6 play controller; declared with the shared machinery.
#pragma once

#include "play/PlayController.h"
