// Everything the game may call of the platform layer.
#pragma once
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/convert.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/textfile.h"
