// CPU time of the browser this node process started, read from /proc, for the
// web benchmarks: every process below this one, and of those the threads that
// make the sound (the page's audio threads and the browser's audio service).
import fs from "node:fs";

const TICK_MS = 1000 / 100;  // USER_HZ

function processes() {
  const parent = new Map(), cpu = new Map();
  for (const pid of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parent.set(Number(pid), Number(f[1]));
      cpu.set(Number(pid), (Number(f[11]) + Number(f[12])) * TICK_MS);
    } catch {
      // gone meanwhile
    }
  }
  const ours = [];
  for (const pid of cpu.keys()) {
    for (let p = parent.get(pid); p; p = parent.get(p))
      if (p === process.pid) {
        ours.push(pid);
        break;
      }
  }
  return { ours, cpu };
}

// CPU milliseconds of every process below this one (chromium and its helpers).
export function childrenCpuMs() {
  const { ours, cpu } = processes();
  return ours.reduce((sum, pid) => sum + cpu.get(pid), 0);
}

// Of those, what the sound costs: the audio threads of the page and the whole
// of the browser's audio service; `split` gives the two apart ({ page, service }).
export function audioCpuMs({ split = false } = {}) {
  let page = 0, service = 0;
  for (const pid of processes().ours) {
    try {
      const isService = /--utility-sub-type=audio\./.test(fs.readFileSync(`/proc/${pid}/cmdline`, "utf8"));
      for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
        const stat = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, "utf8");
        const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
        if (!isService && !/^Audio/.test(name)) continue;
        const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
        const ms = (Number(f[11]) + Number(f[12])) * TICK_MS;
        if (isService) service += ms;
        else page += ms;
      }
    } catch {
      // gone meanwhile
    }
  }
  return split ? { page, service } : page + service;
}
