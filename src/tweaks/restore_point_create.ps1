try {
  Enable-ComputerRestore -Drive "$env:SystemDrive\" -ErrorAction SilentlyContinue
  Checkpoint-Computer -Description 'VQ Control - antes de optimizar' -RestorePointType MODIFY_SETTINGS -ErrorAction Stop
  @{ ok = $true } | ConvertTo-Json -Compress
} catch {
  [ordered]@{ ok = $false; err = $_.Exception.Message } | ConvertTo-Json -Compress
}
