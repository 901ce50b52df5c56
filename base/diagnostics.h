#pragma once

// Debug lines of the program (the device layer's transfer log, the model's rejected values)
// are for whoever looks into a fault, not for a user who started the program from a menu or
// a script. They stay off unless asked for: QT_LOGGING_RULES="*.debug=true" (or a category,
// "default.debug=true") shows them again, since Qt applies that variable after these rules.
// Warnings and critical messages still reach standard error.
namespace Diagnostics {
void quietByDefault();
}
