// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/texts.h"

#include <array>
#include <utility>

#include "image/catalogue.h"

namespace velquor {

}  // namespace velquor
