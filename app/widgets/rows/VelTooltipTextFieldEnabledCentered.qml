import QtQuick
import Vel

// The label with its tooltip, centred (the captions over the gauges).
VelTooltipTextFieldEnabled {
    horizontalAlignment: Text.AlignHCenter
}
