$o = [ordered]@{}
$o.svc = @(Get-CimInstance -ClassName Win32_Service | ForEach-Object { [ordered]@{ n = $_.Name; d = $_.DisplayName; m = [string]$_.StartMode; s = [string]$_.State; p = [string]$_.PathName } })
$o.tasks = @(foreach ($t in @(__TASKS__)) { $i = $t.LastIndexOf('\'); try { $x = Get-ScheduledTask -TaskPath $t.Substring(0, $i + 1) -TaskName $t.Substring($i + 1) -ErrorAction Stop; [ordered]@{ id = $t; st = [string]$x.State } } catch { } })
$o | ConvertTo-Json -Depth 4 -Compress
