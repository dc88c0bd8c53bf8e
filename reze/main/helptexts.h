// The texts of the two search Help buttons.
#pragma once

#include <QString>

QString incrementalSearchHelp();
QString stringSearchHelp();
