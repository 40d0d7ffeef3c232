#!/usr/bin/env bash
# Makes a throw-away certificate authority and server certificates for running the
# simulator over https on loopback. Nothing here is secret: every run makes new keys,
# into the folder given (the build tree), and none of them is ever committed.
#
#   ca.pem           the test CA (give it to the app with --ca-file / VEL_CA_FILE)
#   server.pem/.key  127.0.0.1 and localhost, signed by the test CA
#   wrong-host.pem   signed by the test CA, for another host name only (same key)
#   expired.pem      127.0.0.1 and localhost, signed by the test CA, expired in 2020 (same key)
#   untrusted.pem    127.0.0.1 and localhost, self-signed: an issuer nobody trusts (same key)
set -euo pipefail

OUT=${1:?usage: make-test-ca.sh OUTPUT_DIR}
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1" 2>/dev/null; }

key "$WORK/ca.key"
openssl req -x509 -new -key "$WORK/ca.key" -sha256 -days 3650 -subj "/CN=Vel Ventaro Test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -out "$WORK/ca.pem"

key "$WORK/server.key"
openssl req -new -key "$WORK/server.key" -subj "/CN=127.0.0.1" -out "$WORK/server.csr"

extensions() { # subjectAltName
  cat > "$WORK/ext.cnf" <<EOF
basicConstraints=CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=serverAuth
subjectAltName=$1
EOF
}

sign() { # output, subjectAltName[, request]
  extensions "$2"
  openssl x509 -req -in "${3:-$WORK/server.csr}" -CA "$WORK/ca.pem" -CAkey "$WORK/ca.key" -CAcreateserial \
    -sha256 -days 3650 -extfile "$WORK/ext.cnf" -out "$1" 2>/dev/null
}

sign "$WORK/server.pem" "IP:127.0.0.1,DNS:localhost"
# The common name must not match either: TLS clients still look at it.
openssl req -new -key "$WORK/server.key" -subj "/CN=wrong-host.test.example" -out "$WORK/wrong-host.csr"
sign "$WORK/wrong-host.pem" "DNS:wrong-host.test.example" "$WORK/wrong-host.csr"

# An expired certificate needs dates in the past: `openssl ca` takes them as given.
mkdir -p "$WORK/db"
: > "$WORK/db/index.txt"
echo 01 > "$WORK/db/serial"
cat > "$WORK/ca.cnf" <<EOF
[ca]
default_ca = test
[test]
dir = $WORK/db
database = \$dir/index.txt
serial = \$dir/serial
new_certs_dir = \$dir
default_md = sha256
policy = anything
copy_extensions = none
[anything]
commonName = supplied
EOF
extensions "IP:127.0.0.1,DNS:localhost"
openssl ca -batch -config "$WORK/ca.cnf" -cert "$WORK/ca.pem" -keyfile "$WORK/ca.key" \
  -startdate 20200101000000Z -enddate 20200102000000Z -extfile "$WORK/ext.cnf" \
  -in "$WORK/server.csr" -out "$WORK/expired.pem" -notext 2>/dev/null

openssl req -x509 -key "$WORK/server.key" -sha256 -days 3650 -subj "/CN=127.0.0.1" \
  -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" -out "$WORK/untrusted.pem"

for f in ca.pem server.pem server.key wrong-host.pem expired.pem untrusted.pem; do
  cp "$WORK/$f" "$OUT/$f"
done
echo "make-test-ca: certificates in $OUT"
