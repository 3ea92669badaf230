#include "Shrinker.h"
#include "UseSession.h"

#include <QElapsedTimer>
#include <QTest>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

// The seeds every test run uses, so that a failure in CI is the same one on the desk.
const QList<unsigned> fixedSeeds { 1, 2, 3, 4 };
constexpr int fixedSteps = 250;

QList<unsigned> soakSeeds()
{
    const QString listed = qEnvironmentVariable("VELLUMINE_SIMUSER_SEEDS");
    QList<unsigned> seeds;
    for (const QString &seed : listed.split(u',', Qt::SkipEmptyParts))
        seeds.append(seed.trimmed().toUInt());
    if (seeds.isEmpty()) {
        std::random_device device;
        for (int count = 0; count < 20; ++count)
            seeds.append(device());
    }
    return seeds;
}

// What VELLUMINE_SIMUSER_WITHOUT names (comma-separated, as the lines of a failure begin) is never
// done: a known fault that ends every run early is kept out of the way of the next one.
std::vector<Action::Kind> leftOut()
{
    std::vector<Action::Kind> kinds;
    const QString listed = qEnvironmentVariable("VELLUMINE_SIMUSER_WITHOUT");
    for (const QString &name : listed.split(u',', Qt::SkipEmptyParts)) {
        if (const std::optional<Action::Kind> kind = kindNamed(name.trimmed()))
            kinds.push_back(*kind);
        else
            qWarning("VELLUMINE_SIMUSER_WITHOUT: no action %s", qPrintable(name));
    }
    return kinds;
}

int soakSteps()
{
    bool ok = false;
    const int steps = qEnvironmentVariableIntValue("VELLUMINE_SIMUSER_STEPS", &ok);
    return ok && steps > 0 ? steps : 2000;
}

// The failure with the seed and the step, then the shortest list of actions that still fails the
// same way, one a line, to be replayed by hand or pasted into a test.
QString report(unsigned seed, const UseResult &found, std::chrono::seconds shrinking)
{
    const Failure &failure = *found.failure;
    const QString what = failure.difference.what;
    Shrinker shrinker(
        [&what](const Actions &actions) {
            const UseResult again = replay(actions);
            return again.failure && again.failure->difference.what == what;
        },
        shrinking);
    const Actions shortest = shrinker.shrink(found.actions);
    const UseResult shortFailure = replay(shortest);
    return u"seed %1, step %2 of %3: %4\nshortest (%5 actions, %6 replays):\n%7\n%8"_s.arg(seed)
        .arg(failure.step)
        .arg(found.actions.size())
        .arg(failure.difference.text())
        .arg(shortest.size())
        .arg(shrinker.replays())
        .arg(describe(shortest),
            shortFailure.failure ? shortFailure.failure->difference.text() : QString());
}

// A failure is shrunk for at most shrinking.
void use(unsigned seed, int steps, std::chrono::seconds shrinking)
{
    qInfo("simulated user: seed %u, %d steps", seed, steps);
    QElapsedTimer timer;
    timer.start();
    const UseResult found = explore(seed, steps, leftOut());
    qInfo("seed %u: %zu steps in %lld ms", seed, found.actions.size(), timer.elapsed());
    if (found.failure)
        QFAIL(qPrintable(report(seed, found, shrinking)));
}

} // namespace

class SimulatedUserTest : public QObject
{
    Q_OBJECT

private slots:
    void randomUse_data();
    void randomUse();
    void soak_data();
    void soak();
};

void SimulatedUserTest::randomUse_data()
{
    QTest::addColumn<unsigned>("seed");
    for (const unsigned seed : fixedSeeds)
        QTest::addRow("seed %u", seed) << seed;
}

void SimulatedUserTest::randomUse()
{
    QFETCH(unsigned, seed);
    use(seed, fixedSteps, std::chrono::seconds(30));
}

// Long runs on demand: VELLUMINE_SIMUSER_SEEDS (a comma-separated list, else 20 seeds at random)
// and VELLUMINE_SIMUSER_STEPS (else 2000) each. A seed a row, so that one failure does not end the
// run.
void SimulatedUserTest::soak_data()
{
    QTest::addColumn<unsigned>("seed");
    if (!qEnvironmentVariableIsSet("VELLUMINE_SIMUSER_SOAK"))
        return;
    for (const unsigned seed : soakSeeds())
        QTest::addRow("seed %u", seed) << seed;
}

void SimulatedUserTest::soak()
{
    if (!qEnvironmentVariableIsSet("VELLUMINE_SIMUSER_SOAK"))
        QSKIP("a long run, for make soak");
    QFETCH(unsigned, seed);
    use(seed, soakSteps(), std::chrono::seconds(300));
}

QTEST_MAIN(SimulatedUserTest)
#include "tst_SimulatedUser.moc"
