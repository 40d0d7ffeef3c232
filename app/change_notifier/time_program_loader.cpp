#include "change_notifier/time_program_loader.h"

#include "controller/device_replies.h"
#include "controller/ventilation_unit_controller.h"
#include "model/ventilation_unit.h"

QCoro::Task<LoadedTimeProgram> loadTimeProgram(StateCore &core, StateCore::UnitPtr unit, int programNumber,
                                               QString accessToken) {
    const qint64 guid = unit->guid.value_or(0);
    const HttpReply reply = co_await core.deviceClient().getTimeProgram(accessToken, guid, programNumber);
    qCDebug(lcState).noquote() << "response getTimeProgram" << reply.text();
    TimeProgramReply program = interpretTimeProgramReply(reply);
    // The cloud could not read the program from the unit: show that unit (not the one
    // whose pages are open) as not reachable.
    if (program.unitUnreachable)
        unit->isOnline = false;
    co_return LoadedTimeProgram{std::move(program.days), std::move(program.errorText)};
}
