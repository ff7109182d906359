# Sourced by the tests that write a line of C3 and E3 and record it: judges the recording
# from its periods (tests/audio/crossings.py): both notes at their equal-tempered pitch
# within 5 cents, and between them most of what is heard. Uses the caller's fail().
heard_c3_and_e3() {
    local wav=$1 c3_share c3 e3_share e3
    { read -r c3_share c3; read -r e3_share e3; } < <(python3 "$SYNTH_SOURCE/tests/audio/crossings.py" notes "$wav" 130.81 164.81)
    echo "C3: $c3 Hz in $c3_share of the periods; E3: $e3 Hz in $e3_share"
    python3 - "$c3" "$e3" "$c3_share" "$e3_share" <<'PY' || fail "the line is not heard at C3 and E3"
import sys
c3, e3, s3, s4 = map(float, sys.argv[1:])
ok = abs(c3 / 130.813 - 1) < 0.003 and abs(e3 / 164.814 - 1) < 0.003  # 5 cents
ok = ok and s3 > 0.3 and s4 > 0.3 and s3 + s4 > 0.9
sys.exit(0 if ok else 1)
PY
}
