/*
 * Tests LoginThrottle against a fake clock. The cases cover per-name failure counts that ignore
 * case, a number of free tries, a wait from delaySeconds that doubles with each further failure up
 * to a cap, a reset on success, and a wait that holds even when the clock moves backwards. The
 * throttle reads time only through the Now function given to its constructor, so a test moves time
 * by assigning FakeClock::t.
 */
#include "LoginThrottle.h"

#include <gtest/gtest.h>

namespace
{

struct FakeClock {
    QDateTime t = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    // The returned function captures this and reads t on every call. Later assignments to t are
    // therefore seen by the throttle, but the FakeClock must outlive it.
    LoginThrottle::Now fn()
    {
        return [this] { return t; };
    }
};

} // namespace

TEST(LoginThrottle, FiveFreeTriesThenAGrowingWait)
{
    FakeClock clock;
    LoginThrottle throttle(clock.fn());
    const QString name = QStringLiteral("jsmith");
    // The first four failures still leave the name free to try.
    for (int i = 0; i < 4; ++i) {
        throttle.recordFailure(name);
        EXPECT_TRUE(throttle.mayTry(name)) << i;
    }
    throttle.recordFailure(name); // fifth failure in a row
    // The fifth failure starts a 5000 ms wait.
    EXPECT_EQ(throttle.waitMilliseconds(name), 5000);
    clock.t = clock.t.addMSecs(4999);
    // At 4999 ms the wait still holds. One more millisecond, a full 5000 ms, ends it.
    EXPECT_FALSE(throttle.mayTry(name));
    clock.t = clock.t.addMSecs(1);
    EXPECT_TRUE(throttle.mayTry(name));

    // The new wait is counted from the time of the sixth failure.
    throttle.recordFailure(name); // sixth: the wait doubles
    EXPECT_EQ(throttle.waitMilliseconds(name), 10000);
    // The count is per name, without regard to case.
    EXPECT_EQ(throttle.failures(QStringLiteral("JSMITH")), 6);
    // Another name is unaffected by the counts for this one.
    EXPECT_TRUE(throttle.mayTry(QStringLiteral("someone")));

    // A success under any letter case clears the count for the name.
    throttle.recordSuccess(QStringLiteral("JSmith"));
    EXPECT_TRUE(throttle.mayTry(name));
    EXPECT_EQ(throttle.failures(name), 0);
}

TEST(LoginThrottle, DelayTable)
{
    // The pairs are failures and seconds. Below five failures there is no wait, five gives 5 s,
    // and each further failure doubles it: 7 gives 20 and 10 gives 5·2^5 = 160. At 11 the doubling
    // would give 320, so the 300 s cap applies, and a huge count stays at 300.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 4, 0 }, { 5, 5 }, { 6, 10 }, { 7, 20 },
        { 10, 160 }, { 11, 300 }, { 40, 300 }, { 100000, 300 } };
    for (const auto &[failures, seconds] : cases)
        EXPECT_EQ(LoginThrottle::delaySeconds(failures), seconds) << failures;
}

TEST(LoginThrottle, ClockGoingBackwardsDoesNotEndTheWait)
{
    FakeClock clock;
    LoginThrottle throttle(clock.fn());
    for (int i = 0; i < 6; ++i)
        throttle.recordFailure(QStringLiteral("x"));
    // Moving the clock back an hour must neither end the wait nor lengthen it. The full 10000 ms
    // for six failures is still reported.
    clock.t = clock.t.addSecs(-3600);
    EXPECT_EQ(throttle.waitMilliseconds(QStringLiteral("x")), 10000);
}
