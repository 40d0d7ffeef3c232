// Every page presenter follows its state object the same way: QML (or a test) may set
// it as `provider`, the presenter hears the loading status end even when nothing else is
// notified, it forgets a replaced state object, and it never keeps a dead one.

#include "contact_installer_presenter.h"
#include "filter_planner_presenter.h"
#include "home_presenter.h"
#include "info_presenters.h"
#include "pairing_presenters.h"
#include "picker_actions.h"
#include "settings_page_presenter.h"
#include "time_switch_presenter.h"
#include "unit_status_presenter.h"

#include "state_fixture.h"

#include "change_notifier/change_provider.h"
#include "generated/intl/l10n.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Factory = std::function<StatePresenter *()>;

const QList<QPair<const char *, Factory>> &presenters() {
    static const QList<QPair<const char *, Factory>> list{
        {"settings page", [] { return new SettingsPagePresenter; }},
        {"time switch", [] { return new TimeSwitchPresenter; }},
        {"filter planner", [] { return new FilterPlannerPresenter; }},
        {"home", [] { return new HomePresenter; }},
        {"unit status", [] { return new UnitStatusPresenter; }},
        {"unit info", [] { return new UnitInfoPresenter; }},
        {"contact installer", [] { return new ContactInstallerPresenter; }},
        {"imprint", [] { return new ImprintPresenter; }},
        {"pairing info", [] { return new PairingInfoPresenter; }},
        {"pickers", [] { return new PickerActions; }},
    };
    return list;
}

// Sets the state object the way a QML binding does.
void setProviderAsQml(QObject &presenter, ChangeProvider *provider) {
    QVERIFY(presenter.setProperty("provider", QVariant::fromValue(provider)));
    QCOMPARE(presenter.property("provider").value<ChangeProvider *>(), provider);
}

// A loading display that ends silently: the hold that ends it notifies nobody, so its
// release emits only statusChanged.
StateCore::LoadingHold startSilentLoading(StateCore &core) {
    StateCore::LoadingHold hold = core.holdLoading(false);
    core.setStatusIsLoading(QStringLiteral("Daten werden geladen..."));
    return hold;
}

void endSilently(StateCore &core, StateCore::LoadingHold &hold) {
    QVERIFY(core.isLoading());
    QSignalSpy notified(&core, &StateCore::changed);
    hold.release();
    QVERIFY(!core.isLoading());
    QCOMPARE(notified.count(), 0);
}

} // namespace

class TestStatePresenters : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { S::load(Locale(QStringLiteral("de"))); }

    void kinds_data() {
        QTest::addColumn<int>("kind");
        for (int i = 0; i < presenters().size(); ++i)
            QTest::newRow(presenters()[i].first) << i;
    }

    // The pages' "loading" body and the like are read again when the display ends.
    void hearsTheLoadingDisplayEnd_data() { kinds_data(); }
    void hearsTheLoadingDisplayEnd() {
        QFETCH(int, kind);
        statetest::StateFixture f;
        std::unique_ptr<StatePresenter> presenter(presenters()[kind].second());
        setProviderAsQml(*presenter, f.provider);
        StateCore::LoadingHold hold = startSilentLoading(f.core());
        QSignalSpy told(presenter.get(), &StatePresenter::changed);

        endSilently(f.core(), hold);

        QVERIFY(told.count() >= 1);
    }

    // After another state object is set, the first one's notifications no longer reach
    // the page.
    void followsOnlyTheStateObjectSetLast_data() { kinds_data(); }
    void followsOnlyTheStateObjectSetLast() {
        QFETCH(int, kind);
        statetest::StateFixture first;
        statetest::StateFixture second;
        std::unique_ptr<StatePresenter> presenter(presenters()[kind].second());
        setProviderAsQml(*presenter, first.provider);
        setProviderAsQml(*presenter, second.provider);
        QSignalSpy told(presenter.get(), &StatePresenter::changed);

        StateCore::LoadingHold hold = startSilentLoading(first.core());
        first.core().notifyListeners();
        endSilently(first.core(), hold);
        QCOMPARE(told.count(), 0);

        second.core().notifyListeners();
        QVERIFY(told.count() >= 1);
    }

    // A state object that goes away leaves the presenter without one, never with a
    // dangling pointer.
    void forgetsAStateObjectThatWentAway_data() { kinds_data(); }
    void forgetsAStateObjectThatWentAway() {
        QFETCH(int, kind);
        statetest::StateFixture f;
        std::unique_ptr<StatePresenter> presenter(presenters()[kind].second());
        setProviderAsQml(*presenter, f.provider);

        delete f.provider;
        f.provider = nullptr;

        QCOMPARE(presenter->provider(), nullptr);
        QCOMPARE(presenter->property("provider").value<ChangeProvider *>(), nullptr);
    }
};

QTEST_MAIN(TestStatePresenters)
#include "tst_state_presenters.moc"
