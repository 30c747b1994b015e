# Plays levels 1 to N with the bot and keeps their runs in a report: the bot
# runs until level N is won (or five times N runs), and the report keeps the
# whole runs of levels 1 to N (the last line may be cut by the stop).
#   python3 scripts/play-levels.py GAME LEVELS REPORT [GAME-OPTIONS...]
import json
import subprocess
import sys

exe, levels, report = sys.argv[1], int(sys.argv[2]), sys.argv[3]
cmd = [exe, "--headless", "--autoplay", "--levels", str(5 * levels), "--report", report] + sys.argv[4:]
errors = open(report + ".stderr", "w+")
bot = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=errors, text=True)
stopped = False
for line in bot.stdout:
    words = line.split()
    if words[:1] == ["run"] and int(words[3]) >= levels and words[4] == "WON":
        stopped = True
        break
bot.terminate()
bot.wait()
if not stopped and bot.returncode != 0:
    # The game refused to start (a bad option such as an unknown cohort): say why.
    errors.seek(0)
    sys.stderr.write(errors.read())
    sys.exit(bot.returncode)
kept = []
for line in open(report):
    try:
        run = json.loads(line)
    except ValueError:
        continue  # cut by the stop
    if run["level"] <= levels:
        kept.append(json.dumps(run) + "\n")
open(report, "w").writelines(kept)
