#!/usr/bin/env bash
# The LV2 bundle's data as built: no empty maintainer address ("foaf:mbox <>", which hosts
# read as the address of the data file itself), and every parameter with a float range
# (rdfs:range atom:Float) gives its default, minimum and maximum as decimals (Turtle reads
# "0" as an integer). The build's correction step leaves corrected data as it is.
#
#   lv2-data-test.sh <LV2 bundle folder> <cmake> <the correction script>
set -euo pipefail
bundle=$1 cmake=$2 correction=$3
ttl=$bundle/dsp.ttl

fail() { echo "FAILED: $*"; exit 1; }

[ -f "$ttl" ] || fail "no $ttl"

if grep -n 'foaf:mbox <>' "$ttl"; then
    fail "an empty maintainer address"
fi

# Paragraph by paragraph (one subject each): the float-ranged ones, and their values that
# are not decimals (an optional sign, digits with a point, an optional exponent).
report=$(awk -v RS='' '
    /rdfs:range atom:Float/ {
        ++ranged
        n = split($0, lines, "\n")
        for (i = 1; i <= n; ++i)
            if (match(lines[i], /^\tlv2:(default|minimum|maximum) [^ \t]+/)) {
                split(substr(lines[i], RSTART + 1, RLENGTH - 1), field, " ")
                ++values
                if (field[2] !~ /^[-+]?[0-9]*\.[0-9]+([eE][-+]?[0-9]+)?$/)
                    print "not a decimal: " $1 " " field[1] " " field[2]
            }
    }
    END { print "ranged " ranged + 0 " values " values + 0 }' "$ttl")

echo "$report" | head -20
echo "$report" | grep -q '^not a decimal' && fail "$(echo "$report" | grep -c '^not a decimal') values are not decimals"
echo "$report" | grep -q '^ranged 265 values 795$' || fail "expected the 265 parameters' three values each"

# The correction again, on a copy: nothing changes.
copy=$(mktemp -d "${TMPDIR:-/tmp}/ko-lv2-data-XXXXXX")
trap 'rm -rf "$copy"' EXIT
cp "$ttl" "$copy/dsp.ttl"
"$cmake" -DKO_LV2_BUNDLE="$copy" -P "$correction"
cmp "$ttl" "$copy/dsp.ttl" || fail "the correction changed corrected data"

echo "OK"
