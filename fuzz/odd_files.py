#!/usr/bin/env python3
# Batch runs of the viewer over odd files (empty, one byte, no line feed, lines longer than a
# read, NUL runs, invalid UTF-8 at every read and cut boundary, UTF-16 of odd lengths and lone
# surrogates) in every mode, character set, tab width and character column; each run has a
# timeout. Prints crashes (sanitizer reports, signals), hangs and statuses above 2, and the
# usage errors met, most frequent first.
#   python3 fuzz/odd_files.py build-asan/apps/zqviewer/zqviewer /tmp/odd   (JOBS=3 by default)
import itertools, os, random, subprocess, sys

exe = sys.argv[1]
out = sys.argv[2]
os.makedirs(out, exist_ok=True)
home = os.path.join(out, 'home')
os.makedirs(home, exist_ok=True)
env = dict(os.environ, ZQ_HOME=home, ZQ_DISPLAY='headless',
           ASAN_OPTIONS='halt_on_error=1:detect_leaks=1',
           UBSAN_OPTIONS='halt_on_error=1:print_stacktrace=1')
env.pop('DISPLAY', None); env.pop('WAYLAND_DISPLAY', None)

rnd = random.Random(7)
files = {}
files['empty'] = b''
files['one'] = b'a'
files['one_lf'] = b'\n'
files['one_high'] = b'\xe9'
files['nolf'] = b'abc def'
files['crlf_only'] = b'\r\n' * 5
files['cr_end'] = b'abc\r'
files['long_line'] = b'x' * 70000
files['long_line_utf8'] = ('\u4e2d' * 30000).encode()  # 3 bytes each: cut inside characters
files['long_line_marks'] = b'a' + '\u0301'.encode() * 33000
files['long_line_tabs'] = b'\t' * 40000 + b'\n' + b'a\tb' * 20000
files['nul_run'] = b'\0' * 100000
files['nul_lines'] = b'\0\n' * 5000
files['utf16le_odd'] = 'hello\nw\u00f6rld\n'.encode('utf-16-le') + b'\x41'
files['utf16be_odd'] = '\ufeffhello\nw\u00f6rld\n'.encode('utf-16-be') + b'\x00\x41\x00'
files['utf16le_lone'] = b'\xff\xfe' + b'\x00\xd8\n\x00\x00\xdc\x41\x00\x00\xd8'
files['utf16le_long'] = ('\U0001F600' * 20000).encode('utf-16-le')
files['utf16be_lf_split'] = b'\x0a\x0a' * 1000 + b'\x00\x0a'
files['bom_only'] = b'\xef\xbb\xbf'
files['bom16_only'] = b'\xff\xfe'
files['lf_then_bom'] = b'\n\xef\xbb\xbf'
files['ctrl'] = bytes(range(0, 0x20)) * 10 + b'\x7f\n'
files['c1'] = '\x85\x9b\u0085'.encode() + b'\x85\x9b\n'
files['all_bytes'] = bytes(range(256)) * 64
files['random'] = bytes(rnd.randrange(256) for _ in range(50000))
files['wide'] = ('\u4e2d\u6587\U0001F600x\t' * 200 + '\n').encode() * 20
# Invalid UTF-8 at every boundary of a read (32 KiB, 64 KiB, 256 KiB) and of a line cut.
for n in (32767, 32768, 32769, 65535, 65536, 262143, 262144):
    for tail in (b'\xe4', b'\xe4\xb8', b'\xf0\x9f\x98', b'\x80', b'\xff'):
        name = 'cut_%d_%s' % (n, tail.hex())
        files[name] = b'y' * (n - len(tail) + 1) + tail + '\u4e2d'.encode() + b'\n' + tail

paths = {}
for name, data in files.items():
    p = os.path.join(out, name)
    with open(p, 'wb') as f:
        f.write(data)
    paths[name] = p

charsets = ['utf-8', 'latin-1', 'utf-16le', 'utf-16be', 'oem']
runs = []
for name, p in paths.items():
    small = len(files[name]) < 300000
    for cs in charsets:
        for tab in ('0', '1', '8', '32'):
            if tab != '8' and not name.startswith(('long_line_tabs', 'wide', 'ctrl', 'one', 'random')):
                continue
            runs.append(['--dump', '--all', '--mode', 'text', '--charset', cs, '--tab-width', tab, p])
        runs.append(['--dump', '--mode', 'text', '--charset', cs, '--keys', 'End Right Left Ctrl+End Left Right Home Down Up', p])
        runs.append(['--dump', '--mode', 'text', '--size', '7x3', '--charset', cs, '--keys', 'Ctrl+End End Left*3 Right*5 PgUp Shift+Tab Tab', p])
        runs.append(['--find-regex', '\u00e9|.$', '--ignore-case', '--charset', cs, p])
        runs.append(['--find', '\u00e9\u00df', '--ignore-case', '--charset', cs, p])
        runs.append(['--dump', '--all', '--filter', 'a.', '--filter-regex', '--line-numbers', '--charset', cs, p])
    for mode in ('hex', 'dump', 'binary', 'fixed'):
        for cc in ('oem', 'latin-1', 'ascii'):
            if mode in ('hex', 'dump', 'fixed'):
                runs.append(['--dump', '--all', '--mode', mode, '--char-column', cc, p])
                runs.append(['--dump', '--mode', mode, '--char-column', cc, '--keys', 'Ctrl+End Right Down', p])
        runs.append(['--dump', '--all', '--mode', mode, '--range', '1:+3', p])
    for rx in ('^', '$', '\\b', '(a|)*', 'x*', '[^\\n]', '\u0130+', '.{0,1000}'):
        runs.append(['--find-regex', rx, p])
        runs.append(['--dump', '--all', '--filter-regex', '--filter', rx, '--invert', p])
    for pat in ('\u00df', '\u03a3', 'SS', '\x01', 'a' * 256, '\u4e2d' * 100):
        runs.append(['--find', pat, '--ignore-case', p])
    runs.append(['--compare', p, paths['random']])
    runs.append(['--compare', '--dump', '--shift', '-3', p, paths['all_bytes']])
    runs.append(['--inspect', '0', p])
    runs.append(['--inspect', str(max(0, len(files[name]) - 1)), '--big-endian', p])
    runs.append(['--dump', '--all', '--range', ':', p])
    runs.append(['--dump', '--all', '--range', '%d:' % len(files[name]), p])

print(len(runs), 'runs', flush=True)
bad = 0
usage = {}
def go(args):
    try:
        r = subprocess.run([exe] + args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           timeout=60, stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        return 'HANG', b''
    err = r.stderr
    if r.returncode < 0 or r.returncode > 2 or b'Sanitizer' in err or b'runtime error' in err:
        return 'FAIL %d' % r.returncode, err
    if r.returncode == 2:
        return 'USAGE', err
    return None, b''

from concurrent.futures import ThreadPoolExecutor
with ThreadPoolExecutor(int(os.environ.get('JOBS', '3'))) as ex:
    for args, (what, err) in zip(runs, ex.map(go, runs)):
        if what == 'USAGE':
            usage[err.decode(errors='replace').split('\n')[0][:80]] = usage.get(err.decode(errors='replace').split('\n')[0][:80], 0) + 1
            continue
        if what:
            bad += 1
            print(what, ' '.join(args), flush=True)
            print(err.decode(errors='replace')[:3000], flush=True)
print('done,', bad, 'bad', flush=True)
for k, v in sorted(usage.items(), key=lambda x: -x[1])[:30]: print(v, k)
