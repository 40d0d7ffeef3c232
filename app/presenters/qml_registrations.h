#pragma once

// The C++ types of the state object and the page stack as the QML module "Vel" knows
// them. They live in libraries without QML; these declarations register them here.

#include "change_notifier/account_part.h"
#include "change_notifier/change_provider.h"
#include "change_notifier/command_progress_model.h"
#include "change_notifier/commands_part.h"
#include "change_notifier/discovery_part.h"
#include "change_notifier/home_list_model.h"
#include "change_notifier/pairing_models.h"
#include "change_notifier/pairing_part.h"
#include "change_notifier/programs_part.h"
#include "change_notifier/state_part.h"
#include "change_notifier/units_part.h"
#include "navigation/navigator.h"
#include "navigation/vel_dialog_model.h"
#include "page_rules/unit_page_texts.h"

#include <QObject>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// `ChangeProvider`: the state object made at start-up.
struct ChangeProviderForeign {
    Q_GADGET
    QML_FOREIGN(ChangeProvider)
    QML_NAMED_ELEMENT(ChangeProvider)
    QML_SINGLETON

public:
    static ChangeProvider *create(QQmlEngine *engine, QJSEngine *scriptEngine);
};

// `Navigator`: the one page stack.
struct NavigatorForeign {
    Q_GADGET
    QML_FOREIGN(Navigator)
    QML_NAMED_ELEMENT(Navigator)
    QML_SINGLETON

public:
    static Navigator *create(QQmlEngine *engine, QJSEngine *scriptEngine);
};

// Types QML reaches through properties but never creates.
struct StatePartForeign {
    Q_GADGET
    QML_FOREIGN(StatePart)
    QML_ANONYMOUS
};

struct UnitsPartForeign {
    Q_GADGET
    QML_FOREIGN(UnitsPart)
    QML_ANONYMOUS
};

struct CommandsPartForeign {
    Q_GADGET
    QML_FOREIGN(CommandsPart)
    QML_ANONYMOUS
};

struct ProgramsPartForeign {
    Q_GADGET
    QML_FOREIGN(ProgramsPart)
    QML_ANONYMOUS
};

struct AccountPartForeign {
    Q_GADGET
    QML_FOREIGN(AccountPart)
    QML_ANONYMOUS
};

struct PairingPartForeign {
    Q_GADGET
    QML_FOREIGN(PairingPart)
    QML_ANONYMOUS
};

// The list models QML reaches through the state parts' properties.
struct CommandProgressModelForeign {
    Q_GADGET
    QML_FOREIGN(CommandProgressModel)
    QML_ANONYMOUS
};

struct FoundUnitsModelForeign {
    Q_GADGET
    QML_FOREIGN(FoundUnitsModel)
    QML_ANONYMOUS
};

struct PairedUsersModelForeign {
    Q_GADGET
    QML_FOREIGN(PairedUsersModel)
    QML_ANONYMOUS
};

struct DiscoveryPartForeign {
    Q_GADGET
    QML_FOREIGN(DiscoveryPart)
    QML_ANONYMOUS
};

struct HomeListModelForeign {
    Q_GADGET
    QML_FOREIGN(HomeListModel)
    QML_ANONYMOUS
};

struct NavEntryForeign {
    Q_GADGET
    QML_FOREIGN(NavEntry)
    QML_ANONYMOUS
};

struct VelDialogModelForeign {
    Q_GADGET
    QML_FOREIGN(VelDialogModel)
    QML_ANONYMOUS
};

// A dialog's buttons and links, as its delegates read them.
struct DialogButtonForeign {
    Q_GADGET
    QML_FOREIGN(DialogButton)
    QML_VALUE_TYPE(dialogButton)
};

struct DialogLinkForeign {
    Q_GADGET
    QML_FOREIGN(DialogLink)
    QML_VALUE_TYPE(dialogLink)
};

// The red banners of the unit pages, as VelBottomSheet's delegates read them.
struct StatusBannerForeign {
    Q_GADGET
    QML_FOREIGN(unitpages::StatusBanner)
    QML_VALUE_TYPE(statusBanner)
};
