import Vel

// Pairing by hand with a token generated on the Smart control panel.
VelManualPairingPage {
    panel: "smart"
}
