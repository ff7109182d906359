# Failures counted, and measured values judged against an expected one.
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# check NAME MEASURED EXPECTED TOLERANCE: |measured - expected| <= tolerance
check() {
    if awk -v m="$2" -v e="$3" -v t="$4" 'BEGIN { d = m - e; if (d < 0) d = -d; exit !(d <= t) }'; then
        echo "ok   $1: $2 (expected $3 +- $4)"
    else
        fail "$1: $2 (expected $3 +- $4)"
    fi
}
