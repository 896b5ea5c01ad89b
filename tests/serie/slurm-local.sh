#!/usr/bin/env bash
# Starts a Slurm cluster of one node on this machine, for the tests: munge and
# slurmctld and slurmd in a folder of their own, on free ports, as root (or as
# the user running it). Sourced by the test scripts:
#   . slurm-local.sh FOLDER [MAX_ARRAY_SIZE]
# Then sbatch, squeue, scontrol use it (SLURM_CONF is exported), and
# slurm_arrete stops it. Needs slurmctld, slurmd, slurm-client and munge.
slurm_dossier="$1"
slurm_max_array="${2:-1001}"
for outil in munged mungekey slurmctld slurmd sbatch squeue sinfo; do
    command -v "$outil" >/dev/null || PATH="$PATH:/usr/sbin"
    command -v "$outil" >/dev/null ||
        { echo "slurm-local: $outil is missing (packages munge, slurmctld, slurmd, slurm-client)" >&2; return 1; }
done
mkdir -p "$slurm_dossier"/{etat,spool,munge}
chmod 700 "$slurm_dossier/munge"

# Two TCP ports on the loopback that nothing listens on, for slurmctld and slurmd.
port_libre() {
    local p
    while :; do
        p=$((20000 + RANDOM % 40000))
        (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
    done
}
slurm_port1="$(port_libre)"
slurm_port2="$(port_libre)"
while [ "$slurm_port2" = "$slurm_port1" ]; do slurm_port2="$(port_libre)"; done

slurm_noeud="$(hostname -s)"
moi="$(id -un)"
mungekey --create --keyfile="$slurm_dossier/munge/munge.key" --force
munged --force --socket="$slurm_dossier/munge/munge.sock" --key-file="$slurm_dossier/munge/munge.key" \
    --pid-file="$slurm_dossier/munge/munged.pid" --log-file="$slurm_dossier/munge/munged.log" \
    --seed-file="$slurm_dossier/munge/munged.seed"

cat >"$slurm_dossier/slurm.conf" <<CONF
ClusterName=gazonne
SlurmctldHost=$slurm_noeud(127.0.0.1)
SlurmctldPort=$slurm_port1
SlurmdPort=$slurm_port2
SlurmUser=$moi
SlurmdUser=$moi
AuthType=auth/munge
AuthInfo=socket=$slurm_dossier/munge/munge.sock
CredType=cred/munge
StateSaveLocation=$slurm_dossier/etat
SlurmdSpoolDir=$slurm_dossier/spool
SlurmctldPidFile=$slurm_dossier/slurmctld.pid
SlurmdPidFile=$slurm_dossier/slurmd.pid
SlurmctldLogFile=$slurm_dossier/slurmctld.log
SlurmdLogFile=$slurm_dossier/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
MaxArraySize=$slurm_max_array
NodeName=$slurm_noeud NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=essai Nodes=$slurm_noeud Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$slurm_dossier/slurm.conf"
slurmctld -c -i
slurmd -N "$slurm_noeud"

# Stops the three daemons and waits until they are gone (their files with them).
slurm_arrete() {
    local f p
    for f in slurmd.pid slurmctld.pid munge/munged.pid; do
        [ -s "$slurm_dossier/$f" ] || continue
        p="$(cat "$slurm_dossier/$f")"
        kill "$p" 2>/dev/null || continue
        for _ in $(seq 300); do
            kill -0 "$p" 2>/dev/null || break
            sleep 0.1
        done
    done
    return 0
}

# The node is up when sinfo says it is idle.
slurm_pret=0
for _ in $(seq 1200); do
    if [ "$(sinfo -h -N -o %t 2>/dev/null)" = idle ]; then slurm_pret=1; break; fi
    sleep 0.1
done
if [ "$slurm_pret" != 1 ]; then
    echo "slurm-local: the node did not come up within 2 minutes" >&2
    tail -5 "$slurm_dossier/slurmctld.log" "$slurm_dossier/slurmd.log" >&2
    slurm_arrete
    return 1
fi
