#include "change_notifier/programs_part.h"

#include "controller/device_replies.h"
#include "controller/ventilation_unit_controller.h"

ProgramsPart::ProgramsPart(StateCore &core, QObject *parent)
    : QObject(parent)
    , m_core(core) {
    connect(&core, &StateCore::changed, this, &ProgramsPart::changed);
}

QCoro::Task<std::optional<QList<Weekday>>> ProgramsPart::getTimeProgram(UnitPtr unit, int programNumber) {
    LoadedProgram loaded = co_await loadTimeProgram(std::move(unit), programNumber, m_core.accessToken());
    m_timeProgramErrorText = loaded.error;
    co_return loaded.days;
}

QCoro::Task<ProgramsPart::LoadedProgram> ProgramsPart::loadTimeProgram(UnitPtr unit, int programNumber,
                                                                       QString accessToken) {
    const qint64 guid = unit->guid.value_or(0);
    const HttpReply reply = co_await m_core.deviceClient().getTimeProgram(accessToken, guid, programNumber);
    qCDebug(lcState).noquote() << "response getTimeProgram" << reply.text();
    TimeProgramReply program = interpretTimeProgramReply(reply);
    // The cloud could not read the program from the unit: show the unit as not reachable.
    if (program.unitUnreachable)
        unit->isOnline = false;
    co_return LoadedProgram{std::move(program.days), std::move(program.errorText)};
}
