// Qt's widget headers and the standard headers most of the editor's sources
// include, parsed once for every area of the editor.
#pragma once

#include <QtWidgets/QtWidgets>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
