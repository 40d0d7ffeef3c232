import Vel

// Pairing by hand with a token, for units with the Mini control panel or none.
VelManualPairingPage {
    panel: "mini"
}
