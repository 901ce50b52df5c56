/*
 * Turns off debug and info messages for all Qt logging categories.
 */
#include "diagnostics.h"

#include <QLoggingCategory>
#include <QString>

void Diagnostics::quietByDefault()
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
}
