#pragma once

#include <functional>

// Runs the event loop until done() holds or timeoutMs have passed, looking every few
// milliseconds; events already posted are always served first. Unlike QTest::qWait(),
// qWaitFor() and the QTRY_ macros, which sleep 10 ms whenever no event is pending, it never
// blocks the thread between two looks: a chunked transfer driven from this thread (one
// request per reply, hundreds of them in a load) goes on at the link's pace meanwhile,
// instead of one chunk per 10 ms.
bool waitUntil(const std::function<bool()>& done, int timeoutMs);
