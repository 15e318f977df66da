#!/usr/bin/env python3
"""Writes parameters.expected.txt, the expected dump of the parameter table.

The rows are built here from the table's group rules, independently of the C++ code,
and the file is checked in; run this again only when the table itself changes.
Columns (tab-separated): index, identifier, display name, label, range start, range end,
interval, default (plain), default (normalised). Numbers are single-precision values
written with the fewest digits that read back to the same value.
"""

import os
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def fmt(x):
    x = f32(x)
    for digits in range(1, 10):
        text = '%.*g' % (digits, x)
        if f32(float(text)) == x:
            return text
    raise ValueError(x)


def normalised(start, end, value):
    p = f32(f32(value - start) / f32(end - start))
    return min(max(p, 0.0), 1.0)


rows = []


def add(ident, name, start, end, default, interval=0):
    rows.append((ident, name, start, end, interval, default))


# placeholders
add('dummy1', 'Dummy1', 0, 1, 1)
add('mainmode_vardelo', 'dummy2', 0, 1, 0)
add('mainmode_vardeno', 'dummy3', 0, 1, 0)

# row-1 steps: seven adjacent fields per step
row1_fields = [('note', 'Pitch', 1, 0), ('oct', 'Oct', 4, 2), ('velo', 'Velo', 1, 0.79),
               ('gate', 'Gate', 1, 0.5), ('prob', 'Prob', 1, 1), ('tie', 'Tie', 1, 0),
               ('mute', 'Mute', 1, 0)]
for n in range(1, 17):
    for suffix, word, end, default in row1_fields:
        add('vardelo_row1_step%d%s' % (n, suffix), 'SEQ1 %s%02d' % (word, n), 0, end, default)

# row-1 settings
add('vardelo_row1_seqdir', 'SEQ1 Direction', 0, 6, 0)
add('vardelo_row1_seqspd', 'SEQ1 Speed', 0, 11, 1)
add('vardelo_row1_seqstepsize', 'SEQ1 Step Size', 0, 14, 14)
add('vardelo_row1_seqstartstep', 'SEQ1 Start Step', 0, 15, 0)
add('vardelo_row1_root', 'Root Note', 0, 12, 0)
add('vardelo_row1_scale', 'Note Scale', 0, 22, 0)
add('vardelo_row1_knobrange', 'SEQ1 Knob Range', 0, 4, 0)
add('vardelo_row1_goct', 'Global Oct', 0, 4, 2)
add('vardelo_row1_tp', 'Transpose', 0, 24, 12)


def value_row(r, seq_target_end):
    for n in range(1, 17):
        add('vardelo_row%d_step%dval' % (r, n), 'SEQ%d Val%02d' % (r, n), 0, 1, 0)
        add('vardelo_row%d_step%donoff' % (r, n), 'SEQ%d OnOff%02d' % (r, n), 0, 1, 1)
    settings = [('seqdir', 'Direction', 6, 0), ('seqspd', 'Speed', 11, 1),
                ('seqstepsize', 'Step Size', 14, 14), ('seqstartstep', 'Start Step', 15, 0),
                ('slave', 'Slave', 1, 0), ('outputmin', 'Out Min', 1, 0),
                ('outputrange', 'Out Range', 1, 1), ('rndrange', 'Rand Range', 1, 1),
                ('targetmenu_main', 'Target Main', 4, 0),
                ('targetmenu_seq', 'Target SEQ', seq_target_end, 0),
                ('targetmenu_midi', 'Target Midi', 4, 0), ('targetmenu_cc', 'Target CC', 128, 0)]
    for suffix, name, end, default in settings:
        add('vardelo_row%d_%s' % (r, suffix), 'SEQ%d %s' % (r, name), 0, end, default)


value_row(2, 7)
value_row(3, 4)

for l in (1, 2):
    lfo = [('rate', 'Rate', 1, 0.3), ('ratesync', 'Rate Sync', 1, 0), ('phase', 'Phase', 1, 0),
           ('shape', 'Wave', 1, 0), ('depth', 'Depth', 1, 0.5),
           ('targetmenu_main', 'Target Main', 4, 0), ('targetmenu_seq', 'Target SEQ', 7, 0),
           ('targetmenu_midi', 'Target SEQ', 4, 0), ('targetmenu_cc', 'Target CC', 128, 0)]
    for suffix, name, end, default in lfo:
        add('vardelo_lfo%d_%s' % (l, suffix), 'LFO%d %s' % (l, name), 0, end, default)

add('vardelo_swing_polarity', 'Swing Polarity', 0, 1, 0)
add('vardelo_swing_amount', 'Swing Amount', 0, 1, 0)
add('vardelo_snapshot', 'Snapshot', 0, 7, 0, interval=1)
add('vardelo_midi_miditransp', 'Midi Transp On/Off', 0, 1, 0)
add('vardelo_midi_midich', 'Midi OutCh', 0, 15, 0)
add('vardelo_customscale', 'Custom Scale', 0, 1, 0)
add('vardelo_customscaleroot', 'Custom Scale Root', 0, 11, 0)
for m in range(1, 13):
    add('customkey%d' % m, 'Custom Key%d' % m, 0, 1, 1)
add('vardelo_midimute', 'Midi Mute', 0, 1, 0)
add('vardelo_midichlock', 'Midi CH Lock', 0, 1, 1, interval=1)

for field, word in [('note', 'Note'), ('oct', 'Oct'), ('velo', 'Velo'), ('gate', 'Gate'),
                    ('prob', 'Prob'), ('tie', 'Tie'), ('mute', 'Mute')]:
    add('rnd_seq1_' + field, 'Rnd SEQ1 ' + word, 0, 1, 0, interval=1)
    add('rst_seq1_' + field, 'Rst SEQ1 ' + word, 0, 1, 0, interval=1)

assert len(rows) == 265, len(rows)
assert len({r[0] for r in rows}) == 265

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, 'parameters.expected.txt'), 'w') as out:
    for i, (ident, name, start, end, interval, default) in enumerate(rows):
        out.write('\t'.join([str(i), ident, name, name, fmt(start), fmt(end), fmt(interval),
                             fmt(default), fmt(normalised(start, end, default))]) + '\n')
